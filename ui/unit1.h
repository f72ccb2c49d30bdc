// The main window: TForm1, its controls and components, and its handlers.
#pragma once

#include "forms/components.h"
#include "hotkey/hotkey_manager.h"
#include "hotkey/hotkey_value.h"

#include <cstdint>
#include <string_view>

namespace ui {

using forms::TButton;
using forms::TComboBox;
using forms::TEdit;
using forms::TLabel;
using forms::TObject;
using forms::TPanel;
using forms::TRadioGroup;
using forms::TWebBrowser;

// The tray icon as a component of the window: an object that raises events.
class TCoolTrayIcon : public forms::TrayIcon, public TObject {
  public:
    using forms::TrayIcon::TrayIcon;
};

// The main window.
class TForm1 : public forms::TForm {
    // The main icon's picture, shown by the window and by the tray icon.
    forms::MainIcon mainIcon_;

  public:
    explicit TForm1(forms::Application& owner);
    ~TForm1() override;

    TPanel Panel1;
    TButton Button1;
    TComboBox ComboBox1;
    TRadioGroup RadioGroup1;
    TEdit Editbox1;
    TLabel Label1;
    TButton Button2;
    TButton Button3;
    TButton Button4;
    TButton Button5;
    TButton Button6;
    TButton Button7;
    THotKeyManager HotKeyManager1;
    TCoolTrayIcon CoolTrayIcon1;
    TWebBrowser mzGecko;

    void Button1Click(TObject* Sender);
    void ComboBox1Change(TObject* Sender);
    void Button3Click(TObject* Sender);
    void Button4Click(TObject* Sender);
    void Button5Click(TObject* Sender);
    void Button6Click(TObject* Sender);
    void Button2Click(TObject* Sender);
    void Button7Click(TObject* Sender);
    void CoolTrayIcon1Click(TObject* Sender);
    void FormCreate(TObject* Sender);
    void HotKeyManager1HotKeyPressed(HotKey HotKey, std::uint16_t Index);

    // The hotkey read at start-up (0: none).
    HotKey hotKey() const { return FHotKey; }

  private:
    forms::Control* FieldNamed(std::string_view name);
    void BuildFromDescription();
    void WireEvents();

    HotKey FHotKey = 0;
    // What the hotkey looks up: the selection of the program with the focus.
    forms::ForegroundSelection selection_;
};

// The one main window, set by the application object when it creates it.
extern TForm1* Form1;

} // namespace ui
