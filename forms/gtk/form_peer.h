// The GTK side of a form: its window, the client area the controls go into,
// the dialog keys and the tab order.
#pragma once

#include "forms/form.h"
#include "forms/gtk/control_peer.h"
#include "forms/gtk/gobject_ptr.h"

#include <gtk/gtk.h>

#include <map>
#include <vector>

namespace forms {

// The form's window. Its client area is the Windows build's client area for
// the same outer size; the form's own children stack from the top (alTop)
// and the alClient one takes the rest, containers hold theirs in fixed
// places. Escape does nothing.
class FormPeer {
  public:
    FormPeer(TForm& form, const FormDescription& description);
    ~FormPeer();
    FormPeer(const FormPeer&) = delete;
    FormPeer& operator=(const FormPeer&) = delete;

    GtkWidget* window() const { return window_.get(); }
    const Scaler& scale() const { return scale_; }

    void DestroyWindow() noexcept;
    void AddControl(Control& control, Control* container, const ControlPlacement& placement,
                    const std::wstring& text);
    void SetDefaultButton(Control& button) { defaultButton_ = &button; }
    // Names the control for the accessibility bus (AT-SPI); with a label,
    // linked to it by the labelled-by and label-for relations.
    void SetAccessibleName(Control& control, const std::wstring& spokenName, Control* label);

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

    TForm& form_;
    Scaler scale_;
    ObjectRef<GtkCssProvider> font_;
    ObjectRef<GtkWidget> window_;
    GtkWidget* client_ = nullptr; // the client area: a box stacking the form's own children
    std::vector<SignalConnection> signals_;
    std::vector<Control*> controls_;                 // in the order of creation
    std::map<const Control*, Control*> containerOf_; // none: on the form itself
    Control* defaultButton_ = nullptr;
    bool mapped_ = false; // the window has been shown once
};

} // namespace forms
