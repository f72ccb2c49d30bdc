// The window that hosts the system's web browser control.
#pragma once

#include <windows.h>

#include <ole2.h>

#include <exdisp.h>

#include "forms/win32/browser_event_sink.h"
#include "forms/win32/com_ptr.h"
#include "forms/win32/control_peer.h"
#include "forms/win32/ole_site.h"
#include "forms/win32/window_class.h"

#include <deque>
#include <functional>
#include <string>

namespace forms {

// The embedded web browser: a child host window that holds the browser
// control, driven through IWebBrowser2, as an OLE container does it.
//
// The control is created at the first operation, so a window that never
// loads a page does not pay for it; until then the host shows an empty area.
// OLE must be initialised (OleInitialize) on the calling thread. The
// operations throw forms::Error when the control reports a failure.
//
// While the focus is inside the control, the window that holds the host
// gives every keystroke to TranslateKey first: the control's in-place
// active object takes what the page wants. The control is UI-activated when
// the focus goes into the host and UI-deactivated (UIDeactivate) when the
// focus moves on to another window of the frame; the frame's activation and
// deactivation are passed on (FrameActivated). Links that ask for a new
// window load here instead.
class BrowserHost : private MessageTarget {
  public:
    BrowserHost() = default;
    ~BrowserHost() override;
    BrowserHost(const BrowserHost&) = delete;
    BrowserHost& operator=(const BrowserHost&) = delete;

    // Creates the host window at bounds (in parent client coordinates), with
    // the font it answers WM_GETFONT with. The control inside always fills the
    // host's client area. Throws forms::Error when the system refuses.
    void Create(HWND parent, int controlId, const RECT& bounds, HFONT font = nullptr);
    HWND handle() const noexcept { return host_; }

    // The class of control to make: the system's browser control unless the
    // creator says otherwise before the first operation (tests host a
    // control of their own).
    void UseControlClass(const CLSID& controlClass) { controlClass_ = controlClass; }

    // Loads the address exactly as given; the optional arguments of the
    // control's Navigate are passed as missing.
    void Navigate(const std::wstring& address);
    void GoBack();
    void GoForward();
    // The plain reload, without a refresh level.
    void Refresh();

    // Whether the window is the host or inside it.
    bool Holds(HWND window) const noexcept;
    // Offers a keyboard message to the control's in-place active object;
    // true when the control took it (nothing else is to happen with it).
    bool TranslateKey(MSG& msg);
    // The focus has come in by Tab or Shift+Tab: the control puts it on its
    // first or last element, as Tab inside a page would.
    void TabbedInto();
    // The focus has moved from inside the host to another window of the frame.
    void UIDeactivate() noexcept;
    // The frame window has been activated or deactivated.
    void FrameActivated(bool active) noexcept;

    // The control's object and the sink of its events, once made; for tests
    // and diagnostics.
    IUnknown* ControlObject() const noexcept { return object_.Get(); }
    IDispatch* EventSink() const noexcept { return sink_.Get(); }

    // Raised from the control's events with the address concerned:
    // BeforeNavigate2 (about to load), NavigateComplete2 (loaded) and
    // NavigateError (loading failed).
    std::function<void(const std::wstring& address)> OnBeforeNavigate;
    std::function<void(const std::wstring& address)> OnNavigateComplete;
    std::function<void(const std::wstring& address)> OnNavigateError;

  private:
    // The host window's messages.
    LRESULT HandleMessage(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) override;
    IWebBrowser2& Control();
    void CreateControl();
    void AdviseEvents() noexcept;
    void RaiseNavigationEvent(NavigationEvent event, const std::wstring& address);
    void FitControl() noexcept;
    void FocusControl() noexcept;
    void DestroyControl() noexcept;
    IOleInPlaceActiveObject* ActiveObject() const noexcept;

    HWND host_ = nullptr;
    CLSID controlClass_ = CLSID_WebBrowser;
    ComPtr<OleFrame> frame_;
    ComPtr<OleSite> site_;
    ComPtr<IOleObject> object_;
    ComPtr<IOleInPlaceObject> inPlace_;
    ComPtr<IWebBrowser2> browser_;
    ComPtr<BrowserEventSink> sink_;
    ComPtr<IConnectionPoint> events_;
    DWORD eventsCookie_ = 0;
    std::deque<std::wstring> newWindows_; // addresses to load here, oldest first
    bool frameActive_ = false;
    WindowFont font_;
};

} // namespace forms
