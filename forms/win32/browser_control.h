// The embedded web browser as a control of the form.
#pragma once

#include "forms/win32/browser_host.h"
#include "forms/win32/control.h"

#include <string>

namespace forms {

// The embedded web browser as a control of a form: its place in the
// description, its tab stop, and the operations the commands use. Every
// operation throws forms::Error when the browser reports a failure.
class TWebBrowser : public Control {
  public:
    void Create(const CreateArgs& args) override;

    bool TakesKeysFirst() const override { return true; }
    bool Holds(HWND window) const override { return browser_.Holds(window); }
    bool TranslateKey(MSG& msg) override { return browser_.TranslateKey(msg); }
    void TabbedInto() override { browser_.TabbedInto(); }
    void FocusLeft() override { browser_.UIDeactivate(); }
    void FrameActivated(bool active) override { browser_.FrameActivated(active); }

    void Navigate(const std::wstring& address) { browser_.Navigate(address); }
    void GoBack() { browser_.GoBack(); }
    void GoForward() { browser_.GoForward(); }
    void Refresh() { browser_.Refresh(); }

    BrowserHost& host() { return browser_; }

  private:
    BrowserHost browser_;
};

} // namespace forms
