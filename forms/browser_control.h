// The embedded web browser as a control of the form.
#pragma once

#include "forms/control.h"

#include <string>

namespace forms {

// The embedded web browser as a control of a form: its place in the
// description, its tab stop, and the operations the commands use. Keys typed
// in the page are the page's; links that ask for a new window load in place.
// Every operation throws forms::Error when the browser reports a failure
// (the history operations when there is no page to go to).
class TWebBrowser : public Control {
  public:
    TWebBrowser();

    // Loads the address as given.
    void Navigate(const std::wstring& address);
    void GoBack();
    void GoForward();
    // Loads the current page again.
    void Refresh();
};

} // namespace forms
