// The embedded web browser as a control of the form, over WebKitGTK.
#pragma once

#include "forms/gtk/control.h"

#include <gtk/gtk.h>
#include <webkit2/webkit2.h>

#include <string>

namespace forms {

// The embedded web browser: a container in the form's place that gets its
// web view at the first Navigate, so that a window that never loads a page
// does not pay for the engine (the view alone costs tens of MiB, and its web
// process starts with the first load). The view always fills the container
// and is destroyed with it, and its web process with the view.
//
// Keys typed in the page are the page's: the form gives them to the view
// first (TakesKeysFirst), and the view takes the focus when it is clicked or
// tabbed into. Links and scripts that ask for a new window load here instead.
// A page that cannot be loaded shows the engine's error page, as a browser
// does. The history operations throw forms::Error when there is no page to
// go to.
class TWebBrowser : public Control {
  public:
    void Create(const CreateArgs& args) override;

    bool TakesKeysFirst() const override { return true; }
    // The view once made; before the first page, the empty area.
    GtkWidget* FocusWidget() const override {
        return view_                                          ? GTK_WIDGET(view_)
               : widget_ && gtk_widget_get_can_focus(widget_) ? widget_
                                                              : nullptr;
    }

    // Loads the address as given (made UTF-8), blanks and control characters
    // written as escapes.
    void Navigate(const std::wstring& address);
    void GoBack();
    void GoForward();
    // Loads the current page again.
    void Refresh();

    // The web view, once the first Navigate has made it; for tests.
    WebKitWebView* View() const { return view_; }

  private:
    WebKitWebView& EnsureView();
    static void OnViewDestroyed(GtkWidget* view, gpointer self);
    static GtkWidget* OnCreateWebView(WebKitWebView* view, WebKitNavigationAction* action,
                                      gpointer self);

    WebKitWebView* view_ = nullptr; // owned by the container
};

// The address as the engine gets it: UTF-8, with blanks and control
// characters (which its parser would drop) percent-encoded.
std::string AddressForEngine(const std::wstring& address);

} // namespace forms
