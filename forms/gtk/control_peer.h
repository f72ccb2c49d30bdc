// The GTK side of a control: its widget, how it is made, and what the form
// asks of it (its child area, the widget that takes its focus, its keys).
#pragma once

#include "forms/control.h"
#include "forms/description.h"
#include "forms/gtk/gobject_ptr.h"
#include "forms/scaling.h"

#include <gtk/gtk.h>

#include <string>
#include <vector>

namespace forms {

// Arguments every control is made with.
struct CreateArgs {
    GtkWidget* parent = nullptr; // a GtkFixed: a container's area; nullptr: placed by the form
    ControlPlacement placement;
    std::wstring text;
    Scaler scale;
};

// A control's widget. The widget belongs to its parent container, which
// destroys it together with itself; the peer holds a reference of its own,
// so that the handle stays valid for as long as the control lives, and cuts
// every signal it connected when it goes.
class ControlPeer {
  public:
    virtual ~ControlPeer();
    ControlPeer(const ControlPeer&) = delete;
    ControlPeer& operator=(const ControlPeer&) = delete;

    // Makes the widget; throws forms::Error when it cannot be made.
    virtual void Create(const CreateArgs& args) = 0;

    // The control's outermost widget; nullptr before it is made.
    GtkWidget* widget() const { return widget_.get(); }
    const ControlPlacement& placement() const { return placement_; }

    // The text the control shows (caption, label or contents).
    virtual std::wstring Text() const { return {}; }
    virtual void SetText(const std::wstring& /*text*/) {}

    // The widget inside that children go into (containers only).
    virtual GtkWidget* ChildArea() const { return nullptr; }
    // The widget that takes the focus for the control (the checked button of
    // a radio group, say); nullptr: the control takes no focus now.
    virtual GtkWidget* FocusWidget() const { return widget_.get(); }
    // A control with a page inside (the browser) that wants the keys typed
    // there before the form's dialog keys see them.
    virtual bool TakesKeysFirst() const { return false; }
    // Whether a widget is the control's or inside it.
    bool Holds(GtkWidget* widget) const;

  protected:
    ControlPeer() = default;

    // Puts the control's widget into the parent at the scaled place and size,
    // takes a reference to it and shows it.
    void Place(const CreateArgs& args, GtkWidget* widget);
    // Connects a signal of a widget of the control to a handler that gets
    // data; the connection is cut with the peer.
    void Connect(GtkWidget* widget, const char* signal, GCallback callback, gpointer data);

  private:
    ObjectRef<GtkWidget> widget_;
    ControlPlacement placement_;
    std::vector<SignalConnection> connections_; // cut before the widget is let go
};

// A text with "&" access-key marks as GTK writes it: "_" marks the key, a
// literal "_" is doubled, "&&" is a literal "&".
std::string MnemonicText(const std::wstring& text);

} // namespace forms
