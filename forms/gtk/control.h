// The base of the form's controls over GTK: a widget created from a row of
// the window's description.
#pragma once

#include "forms/description.h"
#include "forms/object.h"
#include "forms/scaling.h"

#include <gtk/gtk.h>

#include <string>
#include <vector>

namespace forms {

// Arguments every control is created with.
struct CreateArgs {
    GtkWidget* parent = nullptr; // a GtkFixed: the form's client area or a container's
    ControlPlacement placement;
    std::wstring text;
    Scaler scale;
};

// A widget of the form. The widget belongs to its parent container, which
// destroys it together with itself; the wrapper holds a reference of its own,
// so that the handle stays valid for as long as the wrapper lives, and cuts
// every signal it connected when it goes.
class Control : public TObject {
  public:
    ~Control() override;

    // Creates the widget; throws forms::Error when it cannot be made.
    virtual void Create(const CreateArgs& args) = 0;

    // The control's outermost widget.
    GtkWidget* handle() const { return widget_; }
    const ControlPlacement& placement() const { return placement_; }

    // The text a control shows (caption, label or contents).
    virtual std::wstring Text() const { return {}; }
    virtual void SetText(const std::wstring& /*text*/) {}

    // The widget inside that children go into (containers only).
    virtual GtkWidget* ChildArea() const { return nullptr; }
    // The widget that takes the focus for the control (the checked button of
    // a radio group, say); nullptr: the control takes no focus now.
    virtual GtkWidget* FocusWidget() const { return widget_; }
    // A control with a page inside (the browser) that wants the keys typed
    // there before the form's dialog keys see them.
    virtual bool TakesKeysFirst() const { return false; }
    // Whether a widget is the control's or inside it.
    bool Holds(GtkWidget* widget) const;

  protected:
    // Puts the control's widget into the parent at the scaled place and size,
    // takes a reference to it and shows it.
    void Place(const CreateArgs& args, GtkWidget* widget);
    // Connects a signal of a widget of the control to a member handler; the
    // connection is cut in the destructor.
    void Connect(GtkWidget* widget, const char* signal, GCallback callback);

    GtkWidget* widget_ = nullptr;
    ControlPlacement placement_;

  private:
    std::vector<GtkWidget*> inner_; // inner widgets with connections, referenced
};

// UTF-16 text to UTF-8 and back (what cannot be converted becomes U+FFFD).
std::string ToUtf8(const std::wstring& text);
std::wstring FromUtf8(const std::string& text);

} // namespace forms
