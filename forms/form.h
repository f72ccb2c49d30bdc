// The top-level window that holds the controls, with the dialog keys.
#pragma once

#include "forms/control.h"
#include "forms/description.h"
#include "forms/native.h"
#include "forms/object.h"
#include "forms/scaling.h"

#include <functional>
#include <memory>
#include <string>

namespace forms {

class Application;
// The platform's side of a form: its window, the dialog keys, the layout.
// Declared in forms/<platform>/form_peer.h.
class FormPeer;

// A top-level window holding controls. It works the dialog keys as a dialog
// does: Tab and Shift+Tab in the order of creation, the arrow keys in a
// group, Enter for the focused button or else the default button, Alt with
// an access key. alTop children stack from the top and the alClient one
// takes the rest; containers hold theirs in fixed places. Keys typed inside
// the browser are the page's, except for Alt with an access key.
class TForm : public TObject {
  public:
    // Creates the window (hidden, centred on the screen) with its font;
    // throws forms::Error when it cannot be made.
    TForm(Application& owner, const FormDescription& description);
    ~TForm() override;

    // Destroys the window and its children now. A derived form calls this
    // first in its destructor, so that its controls and components, which
    // serve those windows, outlive them.
    void DestroyHandle() noexcept;

    NativeWindow handle() const;
    Application& application() const { return app_; }

    // Closes the window; as the main window, this ends the application.
    void Close();
    // Brings the window above the others and gives it the focus.
    void BringToFront();

    // Raised once, after every control exists and before the window is first shown.
    std::function<void(TObject* Sender)> OnCreate;
    void DoCreate() {
        if (OnCreate) {
            OnCreate(this);
        }
    }

    // Positions and sizes of the description, scaled for the screen.
    const Scaler& scale() const;

    // The platform's side, for the platform's components and for tests.
    FormPeer& peer() const { return *peer_; }

  protected:
    // Makes the control's window or widget inside container (nullptr: the
    // form itself) and takes it into the form's tab order and layout; throws
    // forms::Error when it cannot be made. Controls are added in their tab
    // order, containers before what they hold.
    void AddControl(Control& control, Control* container, const ControlPlacement& placement,
                    const std::wstring& text);
    void SetDefaultButton(Control& button);
    // Gives a control the name a screen reader reads for it: spokenName, or
    // when that is empty the text of label, which is then linked to it for
    // screen readers only (label nullptr: none).
    void SetAccessibleName(Control& control, const std::wstring& spokenName, Control* label);

  private:
    Application& app_;
    std::unique_ptr<FormPeer> peer_;
};

} // namespace forms
