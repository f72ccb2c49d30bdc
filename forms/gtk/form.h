// The top-level window that holds the controls, with the dialog keys, over GTK.
#pragma once

#include "forms/description.h"
#include "forms/gtk/control.h"
#include "forms/object.h"
#include "forms/scaling.h"

#include <gtk/gtk.h>

#include <functional>
#include <map>
#include <string>
#include <vector>

namespace forms {

class Application;

// A top-level window holding controls. Its client area is the Windows build's
// client area for the same outer size; the form's own children stack from the
// top (alTop) and the alClient one takes the rest, containers hold theirs in
// fixed places. It works the dialog
// keys as a Windows dialog does: Tab and Shift+Tab in the order of creation,
// Enter for the focused button or else the default button, Alt with an access
// key; Escape does nothing. Keys typed inside a control that takes keys first
// (the browser) are that control's, except for Alt with an access key.
class TForm : public TObject {
  public:
    // Creates the window (hidden, centred on the screen) with its font.
    TForm(Application& owner, const FormDescription& description);
    ~TForm() override;

    // Destroys the window and its children now. A derived form calls this
    // first in its destructor, so that its controls and components, which
    // serve those widgets, outlive them.
    void DestroyHandle() noexcept;

    GtkWidget* handle() const { return window_; }
    Application& application() const { return app_; }

    // Closes the window; as the main window, this ends the application.
    void Close();
    // Raises the window above the others and gives it the focus.
    void BringToFront();

    // Raised once, after every control exists and before the window is first shown.
    std::function<void(TObject* Sender)> OnCreate;
    void DoCreate() {
        if (OnCreate) {
            OnCreate(this);
        }
    }

    const Scaler& scale() const { return scale_; }

  protected:
    // Creates a control inside parent (the form's window or a container
    // control's outermost widget) and takes it into the form's tab order and
    // layout.
    void AddControl(Control& control, GtkWidget* parent, const ControlPlacement& placement,
                    const std::wstring& text);
    void SetDefaultButton(Control& button) { defaultButton_ = &button; }

  private:
    static gboolean OnKeyPress(GtkWidget* widget, GdkEventKey* event, gpointer self);
    static gboolean OnDelete(GtkWidget* widget, GdkEvent* event, gpointer self);
    static void OnMap(GtkWidget* widget, gpointer self);
    static gboolean OnFocus(GtkWidget* widget, GtkDirectionType direction, gpointer self);
    bool HandleKey(const GdkEventKey& event);
    Control* ControlHolding(GtkWidget* widget) const;
    void AppendTabStops(const Control* container, std::vector<Control*>& stops) const;
    void FocusByTab(bool backwards);
    void FocusFirstControl();

    Application& app_;
    GtkWidget* window_ = nullptr;
    GtkWidget* client_ = nullptr; // the client area: a box stacking the form's own children
    GtkCssProvider* font_ = nullptr;
    Scaler scale_;
    std::vector<Control*> controls_;                 // in the order of creation
    std::map<const Control*, Control*> containerOf_; // none: on the form itself
    Control* defaultButton_ = nullptr;
    bool mapped_ = false; // the window has been shown once
};

} // namespace forms
