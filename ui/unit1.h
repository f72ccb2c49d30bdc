#pragma once

#include "forms/application.h"
#include "forms/browser_control.h"
#include "forms/button.h"
#include "forms/combo_box.h"
#include "forms/edit.h"
#include "forms/form.h"
#include "forms/label.h"
#include "forms/panel.h"
#include "forms/radio_group.h"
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
using HotKey = std::uint32_t;

// The main window.
class TForm1 : public forms::TForm {
  public:
    explicit TForm1(forms::Application& owner);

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
    TWebBrowser mzGecko;

    void Button1Click(TObject* Sender);
    void ComboBox1Change(TObject* Sender);
    void Button3Click(TObject* Sender);
    void Button4Click(TObject* Sender);
    void Button5Click(TObject* Sender);
    void Button6Click(TObject* Sender);
    void Button2Click(TObject* Sender);
    void Button7Click(TObject* Sender);
    void FormCreate(TObject* Sender);

    HotKey hotKey() const { return FHotKey; }

  private:
    forms::Control* FieldNamed(std::string_view name);
    void BuildFromDescription();
    void WireEvents();

    HotKey FHotKey = 0;
};

// The one main window, set by the application object when it creates it.
extern TForm1* Form1;

} // namespace ui
