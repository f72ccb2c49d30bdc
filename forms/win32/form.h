// The top-level window that holds the controls, with the dialog keys.
#pragma once

#include "forms/description.h"
#include "forms/win32/control.h"
#include "forms/win32/gdi_handles.h"
#include "forms/object.h"
#include "forms/scaling.h"
#include "forms/win32/window_class.h"

#include <windows.h>

#include <functional>
#include <string>
#include <vector>

namespace forms {

class Application;

// A top-level window holding controls. It works the dialog keys (Tab, the
// arrow keys, Enter for the focused or the default button, access keys) and
// keeps alTop/alClient children laid out on resizing. Keys typed inside a
// control that takes keys first (the browser) go to that control before
// anything else; what it declines goes on as in a dialog, except that a
// character typed without Alt is never an access key there.
class TForm : public TObject, private MessageTarget {
  public:
    // Creates the window (hidden, centred on the screen) with its font.
    TForm(Application& owner, const FormDescription& description);
    ~TForm() override;

    // Destroys the window and its children now. A derived form calls this
    // first in its destructor, so that its controls and components, which
    // serve those windows, outlive them.
    void DestroyHandle() noexcept;

    HWND handle() const { return hwnd_; }
    Application& application() const { return app_; }

    // Closes the window; as the main window, this ends the application.
    void Close();
    // Moves the window to the top of the window order and activates it.
    void BringToFront();

    // Raised once, after every control exists and before the window is first shown.
    std::function<void(TObject* Sender)> OnCreate;
    void DoCreate() {
        if (OnCreate) {
            OnCreate(this);
        }
    }

    HFONT font() const { return font_.get(); }
    const Scaler& scale() const { return scale_; }

    // Lets a message reach the dialog keys; false when it was not for them.
    bool PreTranslateMessage(MSG& msg);

  protected:
    // Creates a control inside parent (the form's window or a container
    // control's) and takes it into the form's command routing and layout.
    void AddControl(Control& control, HWND parent, const ControlPlacement& placement,
                    const std::wstring& text);
    void SetDefaultButton(const Control& button) { defaultButtonId_ = button.id(); }

  private:
    void CreateFormWindow(const FormDescription& description);
    LRESULT HandleMessage(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) override;
    void AlignControls();
    void NoticeFocusChange();
    void SyncDefaultButtonWithFocus(HWND focus);
    Control* ControlHolding(HWND window) const;
    HWND FocusNextTabStop(HWND from, bool backwards);
    void FocusByTab(HWND from, bool backwards);
    HWND FindControl(int id) const;
    void FocusFirstControl();

    Application& app_;
    HWND hwnd_ = nullptr;
    UniqueFont font_;
    Scaler scale_;
    std::vector<Control*> controls_;
    int nextId_ = 100;
    int defaultButtonId_ = 0;
    HWND lastFocus_ = nullptr;
    HWND syncedFocus_ = nullptr; // the focus when the default button was last matched to it
};

} // namespace forms
