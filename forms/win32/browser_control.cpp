// The embedded web browser as a control of the form: the system's browser
// control in a host window of ours.
#include "forms/win32/browser_control_peer.h"

#include "forms/win32/control_peer.h"

namespace forms {
namespace {

// Wraps a BrowserHost and forwards the control's focus, key and activation calls to it.
class BrowserControlPeer final : public ControlPeer {
  public:
    void Create(const CreateArgs& args) override {
        id_ = args.id;
        placement_ = args.placement;
        const auto& p = args.placement;
        // The right and bottom edges are scaled from left+width and top+height, so rounding is
        // done once per edge rather than added to the scaled width.
        const RECT bounds{args.scale(p.left), args.scale(p.top), args.scale(p.left + p.width),
                          args.scale(p.top + p.height)};
        host_.Create(args.parent, args.id, bounds, args.font);
        hwnd_ = host_.handle();
    }

    // The browser gets keys before the form's dialog handling, so keys meant for the page reach
    // it.
    bool TakesKeysFirst() const override { return true; }
    bool Holds(HWND window) const override { return host_.Holds(window); }
    bool TranslateKey(MSG& msg) override { return host_.TranslateKey(msg); }
    void TabbedInto() override { host_.TabbedInto(); }
    // When the focus leaves the control, the browser's in-place UI is deactivated.
    void FocusLeft() override { host_.UIDeactivate(); }
    void FrameActivated(bool active) override { host_.FrameActivated(active); }

    BrowserHost& host() { return host_; }

  private:
    BrowserHost host_;
};

} // namespace

TWebBrowser::TWebBrowser() : Control(std::make_unique<BrowserControlPeer>()) {}

BrowserHost& HostOf(TWebBrowser& browser) {
    // The static_cast holds because the constructor always gives TWebBrowser a BrowserControlPeer.
    return static_cast<BrowserControlPeer&>(browser.peer()).host();
}

void TWebBrowser::Navigate(const std::wstring& address) {
    HostOf(*this).Navigate(address);
}

void TWebBrowser::GoBack() {
    HostOf(*this).GoBack();
}

void TWebBrowser::GoForward() {
    HostOf(*this).GoForward();
}

void TWebBrowser::Refresh() {
    HostOf(*this).Refresh();
}

} // namespace forms
