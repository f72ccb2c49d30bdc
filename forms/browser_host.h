// The window that hosts the system's web browser control.
#pragma once

#include <windows.h>

#include <ole2.h>

#include <exdisp.h>

#include "forms/browser_event_sink.h"
#include "forms/com_ptr.h"
#include "forms/control.h"
#include "forms/ole_site.h"
#include "forms/window_class.h"

#include <functional>
#include <string>

namespace forms {

// The embedded web browser: a child host window that holds the system's
// browser control (CLSID_WebBrowser), driven through IWebBrowser2.
//
// The control itself is created at the first operation, so a window that
// never loads a page does not pay for it; until then the host shows an empty
// area. COM must be initialised (single-threaded) on the calling thread.
// The operations throw forms::Error when the control reports a failure.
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

    // Loads the address exactly as given; the optional arguments of the
    // control's Navigate are passed as missing.
    void Navigate(const std::wstring& address);
    void GoBack();
    void GoForward();
    // The plain reload, without a refresh level.
    void Refresh();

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
    void RaiseNavigationEvent(NavigationEvent event, const std::wstring& address) const;
    void FitControl() noexcept;
    void FocusControl() noexcept;
    void DestroyControl() noexcept;

    HWND host_ = nullptr;
    ComPtr<OleSite> site_;
    ComPtr<IOleObject> object_;
    ComPtr<IOleInPlaceObject> inPlace_;
    ComPtr<IWebBrowser2> browser_;
    ComPtr<BrowserEventSink> sink_;
    ComPtr<IConnectionPoint> events_;
    DWORD eventsCookie_ = 0;
    WindowFont font_;
};

} // namespace forms
