// The window that hosts the system's web browser control.
#include "forms/win32/browser_host.h"

#include "forms/error.h"
#include "forms/win32/com_error.h"
#include "forms/win32/system_error.h"

#include <ocidl.h>
#include <oleauto.h>

#include <memory>

namespace forms {
namespace {

constexpr wchar_t kHostClass[] = L"TranslatorWebBrowserHost";

// Posted to the host to load the addresses that pages asked a new window for.
constexpr UINT kLoadNewWindows = WM_APP + 1;

struct BstrFree {
    void operator()(BSTR s) const noexcept { SysFreeString(s); }
};
using Bstr = std::unique_ptr<OLECHAR, BstrFree>;

} // namespace

BrowserHost::~BrowserHost() {
    DestroyControl();
    if (host_) {
        DestroyWindow(host_);
    }
}

void BrowserHost::Create(HWND parent, int controlId, const RECT& bounds, HFONT font) {
    // What the control shows before it has a page: the window colour.
    const wchar_t* cls = TargetWindowClass(kHostClass, reinterpret_cast<HBRUSH>(COLOR_WINDOW + 1));
    const HWND host = CreateWindowExW(
        0, cls, L"", WS_CHILD | WS_VISIBLE | WS_TABSTOP | WS_CLIPCHILDREN, bounds.left, bounds.top,
        bounds.right - bounds.left, bounds.bottom - bounds.top, parent,
        reinterpret_cast<HMENU>(static_cast<INT_PTR>(controlId)), GetModuleHandleW(nullptr),
        static_cast<MessageTarget*>(this));
    if (!host) {
        ThrowLastError(L"Cannot create the browser's window");
    }
    host_ = host;
    SendMessageW(host_, WM_SETFONT, reinterpret_cast<WPARAM>(font), FALSE);
}

void BrowserHost::Navigate(const std::wstring& address) {
    IWebBrowser2& control = Control();
    const Bstr url(SysAllocStringLen(address.data(), static_cast<UINT>(address.size())));
    if (!url) {
        ThrowSystemError({}, static_cast<DWORD>(E_OUTOFMEMORY));
    }
    VARIANT missing;
    VariantInit(&missing);
    V_VT(&missing) = VT_ERROR;
    V_ERROR(&missing) = DISP_E_PARAMNOTFOUND;
    const HRESULT hr = control.Navigate(url.get(), &missing, &missing, &missing, &missing);
    ThrowIfFailed(hr, &control, IID_IWebBrowser2);
}

void BrowserHost::GoBack() {
    IWebBrowser2& control = Control();
    ThrowIfFailed(control.GoBack(), &control, IID_IWebBrowser2);
}

void BrowserHost::GoForward() {
    IWebBrowser2& control = Control();
    ThrowIfFailed(control.GoForward(), &control, IID_IWebBrowser2);
}

void BrowserHost::Refresh() {
    IWebBrowser2& control = Control();
    ThrowIfFailed(control.Refresh(), &control, IID_IWebBrowser2);
}

IWebBrowser2& BrowserHost::Control() {
    if (!browser_) {
        CreateControl();
    }
    return *browser_.Get();
}

void BrowserHost::CreateControl() {
    if (!host_) {
        ThrowSystemError(L"Cannot make the browser control", ERROR_INVALID_WINDOW_HANDLE);
    }
    try {
        ThrowIfFailed(CoCreateInstance(controlClass_, nullptr, CLSCTX_INPROC_SERVER, IID_IOleObject,
                                       object_.PutVoid()),
                      nullptr, IID_IOleObject);
        frame_ = ComPtr<OleFrame>::Adopt(new OleFrame(host_));
        site_ = ComPtr<OleSite>::Adopt(new OleSite(host_, frame_.Get()));
        ThrowIfFailed(object_->SetClientSite(site_.Get()), object_.Get(), IID_IOleObject);
        RECT client{};
        GetClientRect(host_, &client);
        ThrowIfFailed(
            object_->DoVerb(OLEIVERB_INPLACEACTIVATE, nullptr, site_.Get(), 0, host_, &client),
            object_.Get(), IID_IOleObject);
        inPlace_ = object_.As<IOleInPlaceObject>(IID_IOleInPlaceObject);
        ThrowIfFailed(object_->QueryInterface(IID_IWebBrowser2, browser_.PutVoid()), object_.Get(),
                      IID_IOleObject);
        FitControl();
        AdviseEvents();
    } catch (...) {
        DestroyControl();
        throw;
    }
}

void BrowserHost::AdviseEvents() noexcept {
    // Events are only passed on: without them the control still works.
    const auto container = object_.As<IConnectionPointContainer>(IID_IConnectionPointContainer);
    if (!container ||
        FAILED(container->FindConnectionPoint(DIID_DWebBrowserEvents2, events_.Put()))) {
        events_.Reset();
        return;
    }
    sink_ = ComPtr<BrowserEventSink>::Adopt(
        new BrowserEventSink([this](NavigationEvent event, const std::wstring& address) {
            RaiseNavigationEvent(event, address);
        }));
    if (FAILED(events_->Advise(sink_.Get(), &eventsCookie_))) {
        sink_->Detach();
        sink_.Reset();
        events_.Reset();
    }
}

void BrowserHost::RaiseNavigationEvent(NavigationEvent event, const std::wstring& address) {
    // A copy: the callback may replace itself or destroy this object.
    std::function<void(const std::wstring&)> callback;
    switch (event) {
    case NavigationEvent::NewWindow:
        // The control has been told not to make the window; the address is
        // loaded here once the control has returned from its event.
        newWindows_.push_back(address);
        PostMessageW(host_, kLoadNewWindows, 0, 0);
        return;
    case NavigationEvent::Before:
        callback = OnBeforeNavigate;
        break;
    case NavigationEvent::Complete:
        callback = OnNavigateComplete;
        break;
    case NavigationEvent::Failed:
        callback = OnNavigateError;
        break;
    }
    if (callback) {
        callback(address);
    }
}

void BrowserHost::FocusControl() noexcept {
    if (!object_ || !site_ || !host_) {
        return; // no control yet: the host keeps the focus
    }
    RECT client{};
    GetClientRect(host_, &client);
    object_->DoVerb(OLEIVERB_UIACTIVATE, nullptr, site_.Get(), 0, host_, &client);
    // A control without a page may leave the focus where it was (measured
    // with Wine's control): then its own window takes it.
    const HWND inner = GetWindow(host_, GW_CHILD);
    if (GetFocus() == host_ && inner) {
        SetFocus(inner);
    }
}

IOleInPlaceActiveObject* BrowserHost::ActiveObject() const noexcept {
    return frame_ ? frame_->ActiveObject() : nullptr;
}

bool BrowserHost::Holds(HWND window) const noexcept {
    return host_ && window && (window == host_ || IsChild(host_, window));
}

bool BrowserHost::TranslateKey(MSG& msg) {
    IOleInPlaceActiveObject* active = ActiveObject();
    if (!active || msg.message < WM_KEYFIRST || msg.message > WM_KEYLAST) {
        return false;
    }
    // The control may go away while it handles the key.
    active->AddRef();
    const bool taken = active->TranslateAccelerator(&msg) == S_OK;
    active->Release();
    return taken;
}

void BrowserHost::TabbedInto() {
    IOleInPlaceActiveObject* active = ActiveObject();
    const HWND focus = GetFocus();
    if (!active || !Holds(focus)) {
        return;
    }
    // The Tab that brought the focus, as the page would have seen it: the
    // control moves on to its first element (its last while Shift is held,
    // which it reads from the keyboard's state as for any Tab).
    MSG tab{};
    tab.hwnd = focus;
    tab.message = WM_KEYDOWN;
    tab.wParam = VK_TAB;
    tab.lParam = static_cast<LPARAM>(MapVirtualKeyW(VK_TAB, MAPVK_VK_TO_VSC)) << 16 | 1;
    tab.time = static_cast<DWORD>(GetMessageTime());
    active->AddRef();
    active->TranslateAccelerator(&tab);
    active->Release();
}

void BrowserHost::UIDeactivate() noexcept {
    if (inPlace_ && ActiveObject()) {
        inPlace_->UIDeactivate();
    }
}

void BrowserHost::FrameActivated(bool active) noexcept {
    // The window may be told more than once (restoring it, then bringing it
    // to the front): the control hears of changes only.
    if (active == frameActive_) {
        return;
    }
    frameActive_ = active;
    if (IOleInPlaceActiveObject* object = ActiveObject()) {
        object->OnFrameWindowActivate(active ? TRUE : FALSE);
    }
}

void BrowserHost::FitControl() noexcept {
    if (!inPlace_ || !host_) {
        return;
    }
    RECT client{};
    GetClientRect(host_, &client);
    inPlace_->SetObjectRects(&client, &client);
}

void BrowserHost::DestroyControl() noexcept {
    if (events_) {
        events_->Unadvise(eventsCookie_);
        events_.Reset();
        eventsCookie_ = 0;
    }
    if (sink_) {
        sink_->Detach();
        sink_.Reset();
    }
    browser_.Reset();
    if (inPlace_) {
        inPlace_->InPlaceDeactivate();
        inPlace_.Reset();
    }
    if (object_) {
        object_->Close(OLECLOSE_NOSAVE);
        object_->SetClientSite(nullptr);
        object_.Reset();
    }
    if (frame_) {
        frame_->Detach();
        frame_.Reset();
    }
    if (site_) {
        site_->Detach();
        site_.Reset();
    }
    newWindows_.clear();
}

LRESULT BrowserHost::HandleMessage(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    LRESULT result = 0;
    if (font_.Answer(hwnd, message, wParam, lParam, result)) {
        return result;
    }
    switch (message) {
    case WM_SIZE:
        FitControl();
        break;
    case WM_SETFOCUS:
        FocusControl();
        break;
    case kLoadNewWindows:
        while (!newWindows_.empty() && browser_) {
            const std::wstring address = std::move(newWindows_.front());
            newWindows_.pop_front();
            Navigate(address);
        }
        return 0;
    case WM_DESTROY:
        // Destroyed with its parent: take the control down while the window
        // is still there.
        DestroyControl();
        break;
    case WM_NCDESTROY:
        host_ = nullptr;
        break;
    default:
        break;
    }
    return DefaultHandling(hwnd, message, wParam, lParam);
}

} // namespace forms
