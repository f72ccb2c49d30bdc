// A browser control of the tests' own that plays the control's side of the
// OLE container contract.
#include "tests/win32/support/test_browser_control.h"

#include <docobj.h>
#include <exdisp.h>
#include <mshtmhst.h>
#include <oleauto.h>

namespace testsupport {
namespace {

// The class id under which the test registers its control factory; GetUserClassID reports it too.
constexpr CLSID kTestControlId = {
    0x6f1c2d9a, 0x3b7e, 0x4c51, {0x9a, 0x0d, 0x2e, 0x8f, 0x4b, 0x6c, 0x7d, 0x13}};
// The command group passed with the script-error command sent to the site.
constexpr GUID kDocHostCommandGroup = {
    0xf38bc242, 0xb950, 0x11d1, {0x89, 0x18, 0x00, 0xc0, 0x4f, 0xc2, 0xc8, 0x36}};
constexpr wchar_t kWindowClass[] = L"TestBrowserControlWindow";

// Calling it again, or on null, does nothing, so teardown paths can repeat it.
template <class T> void ReleaseAndClear(T*& p) {
    if (p) {
        p->Release();
        p = nullptr;
    }
}

// Defines an override that returns E_NOTIMPL; the arguments give only types, so the parameters are
// unnamed.
#define NOT_IMPLEMENTED(name, ...)                                                                 \
    STDMETHODIMP name(__VA_ARGS__) override {                                                      \
        return E_NOTIMPL;                                                                          \
    }
#define NOT_IMPLEMENTED_NO_ARGUMENTS(name)                                                         \
    STDMETHODIMP name() override {                                                                 \
        return E_NOTIMPL;                                                                          \
    }

// The automation interface the host drives; what the host never calls is
// not implemented.
class WebBrowserStub : public IWebBrowser2 {
  public:
    // The IUnknown methods and Navigate, GoBack, GoForward and Refresh are left out here, so this
    // class stays abstract; TestControl provides them.
    NOT_IMPLEMENTED(GetTypeInfoCount, UINT*)
    NOT_IMPLEMENTED(GetTypeInfo, UINT, LCID, ITypeInfo**)
    NOT_IMPLEMENTED(GetIDsOfNames, REFIID, LPOLESTR*, UINT, LCID, DISPID*)
    NOT_IMPLEMENTED(Invoke, DISPID, REFIID, LCID, WORD, DISPPARAMS*, VARIANT*, EXCEPINFO*, UINT*)
    NOT_IMPLEMENTED_NO_ARGUMENTS(GoHome)
    NOT_IMPLEMENTED_NO_ARGUMENTS(GoSearch)
    NOT_IMPLEMENTED(Refresh2, VARIANT*)
    NOT_IMPLEMENTED_NO_ARGUMENTS(Stop)
    NOT_IMPLEMENTED(get_Application, IDispatch**)
    NOT_IMPLEMENTED(get_Parent, IDispatch**)
    NOT_IMPLEMENTED(get_Container, IDispatch**)
    NOT_IMPLEMENTED(get_Document, IDispatch**)
    NOT_IMPLEMENTED(get_TopLevelContainer, VARIANT_BOOL*)
    NOT_IMPLEMENTED(get_Type, BSTR*)
    NOT_IMPLEMENTED(get_Left, LONG*)
    NOT_IMPLEMENTED(put_Left, LONG)
    NOT_IMPLEMENTED(get_Top, LONG*)
    NOT_IMPLEMENTED(put_Top, LONG)
    NOT_IMPLEMENTED(get_Width, LONG*)
    NOT_IMPLEMENTED(put_Width, LONG)
    NOT_IMPLEMENTED(get_Height, LONG*)
    NOT_IMPLEMENTED(put_Height, LONG)
    NOT_IMPLEMENTED(get_LocationName, BSTR*)
    NOT_IMPLEMENTED(get_LocationURL, BSTR*)
    NOT_IMPLEMENTED(get_Busy, VARIANT_BOOL*)
    NOT_IMPLEMENTED_NO_ARGUMENTS(Quit)
    NOT_IMPLEMENTED(ClientToWindow, int*, int*)
    NOT_IMPLEMENTED(PutProperty, BSTR, VARIANT)
    NOT_IMPLEMENTED(GetProperty, BSTR, VARIANT*)
    NOT_IMPLEMENTED(get_Name, BSTR*)
    NOT_IMPLEMENTED(get_HWND, SHANDLE_PTR*)
    NOT_IMPLEMENTED(get_FullName, BSTR*)
    NOT_IMPLEMENTED(get_Path, BSTR*)
    NOT_IMPLEMENTED(get_Visible, VARIANT_BOOL*)
    NOT_IMPLEMENTED(put_Visible, VARIANT_BOOL)
    NOT_IMPLEMENTED(get_StatusBar, VARIANT_BOOL*)
    NOT_IMPLEMENTED(put_StatusBar, VARIANT_BOOL)
    NOT_IMPLEMENTED(get_StatusText, BSTR*)
    NOT_IMPLEMENTED(put_StatusText, BSTR)
    NOT_IMPLEMENTED(get_ToolBar, int*)
    NOT_IMPLEMENTED(put_ToolBar, int)
    NOT_IMPLEMENTED(get_MenuBar, VARIANT_BOOL*)
    NOT_IMPLEMENTED(put_MenuBar, VARIANT_BOOL)
    NOT_IMPLEMENTED(get_FullScreen, VARIANT_BOOL*)
    NOT_IMPLEMENTED(put_FullScreen, VARIANT_BOOL)
    NOT_IMPLEMENTED(Navigate2, VARIANT*, VARIANT*, VARIANT*, VARIANT*, VARIANT*)
    NOT_IMPLEMENTED(QueryStatusWB, OLECMDID, OLECMDF*)
    NOT_IMPLEMENTED(ExecWB, OLECMDID, OLECMDEXECOPT, VARIANT*, VARIANT*)
    NOT_IMPLEMENTED(ShowBrowserBar, VARIANT*, VARIANT*, VARIANT*)
    NOT_IMPLEMENTED(get_ReadyState, READYSTATE*)
    NOT_IMPLEMENTED(get_Offline, VARIANT_BOOL*)
    NOT_IMPLEMENTED(put_Offline, VARIANT_BOOL)
    NOT_IMPLEMENTED(get_Silent, VARIANT_BOOL*)
    NOT_IMPLEMENTED(put_Silent, VARIANT_BOOL)
    NOT_IMPLEMENTED(get_RegisterAsBrowser, VARIANT_BOOL*)
    NOT_IMPLEMENTED(put_RegisterAsBrowser, VARIANT_BOOL)
    NOT_IMPLEMENTED(get_RegisterAsDropTarget, VARIANT_BOOL*)
    NOT_IMPLEMENTED(put_RegisterAsDropTarget, VARIANT_BOOL)
    NOT_IMPLEMENTED(get_TheaterMode, VARIANT_BOOL*)
    NOT_IMPLEMENTED(put_TheaterMode, VARIANT_BOOL)
    NOT_IMPLEMENTED(get_AddressBar, VARIANT_BOOL*)
    NOT_IMPLEMENTED(put_AddressBar, VARIANT_BOOL)
    NOT_IMPLEMENTED(get_Resizable, VARIANT_BOOL*)
    NOT_IMPLEMENTED(put_Resizable, VARIANT_BOOL)
};

#undef NOT_IMPLEMENTED
#undef NOT_IMPLEMENTED_NO_ARGUMENTS

// The control object the host creates. It logs each call the host makes into the shared log,
// answers keys as the shared behaviour says, and on in-place activation creates its page window as
// a child of the site's window, storing the handle in the cell the test class reads.
class TestControl final : public IOleObject,
                          public IOleInPlaceObject,
                          public IOleInPlaceActiveObject,
                          public WebBrowserStub {
  public:
    TestControl(std::shared_ptr<TestControlLog> log,
                std::shared_ptr<TestControlBehaviour> behaviour, std::shared_ptr<HWND> window)
        : log_(std::move(log)), behaviour_(std::move(behaviour)), window_(std::move(window)) {
        // alive counts live controls; Release lowers it when the last reference goes.
        ++log_->alive;
    }

    // IUnknown
    STDMETHODIMP QueryInterface(REFIID iid, void** out) override {
        if (!out) {
            return E_POINTER;
        }
        *out = nullptr;
        // IUnknown and IOleObject give the same pointer, so every IUnknown query returns one
        // identity; IOleWindow goes through the in-place object's base to avoid an ambiguous cast.
        if (iid == IID_IUnknown || iid == IID_IOleObject) {
            *out = static_cast<IOleObject*>(this);
        } else if (iid == IID_IOleWindow || iid == IID_IOleInPlaceObject) {
            *out = static_cast<IOleInPlaceObject*>(this);
        } else if (iid == IID_IOleInPlaceActiveObject) {
            *out = static_cast<IOleInPlaceActiveObject*>(this);
        } else if (iid == IID_IDispatch || iid == IID_IWebBrowser || iid == IID_IWebBrowserApp ||
                   iid == IID_IWebBrowser2) {
            *out = static_cast<IWebBrowser2*>(this);
        } else {
            return E_NOINTERFACE;
        }
        // Each successful answer carries a reference the caller must release.
        AddRef();
        return S_OK;
    }
    STDMETHODIMP_(ULONG) AddRef() override { return static_cast<ULONG>(++refs_); }
    STDMETHODIMP_(ULONG) Release() override {
        // At zero the control logs its release, lowers alive and deletes itself.
        const LONG left = --refs_;
        if (left == 0) {
            log_->released = true;
            --log_->alive;
            delete this;
        }
        return static_cast<ULONG>(left);
    }

    // IOleObject
    STDMETHODIMP SetClientSite(IOleClientSite* site) override {
        // Any earlier site is let go first; a null site means the host is detaching and is logged
        // apart.
        ReleaseAndClear(site_);
        if (!site) {
            log_->calls.push_back("SetClientSite(null)");
            return S_OK;
        }
        log_->calls.push_back("SetClientSite");
        site_ = site;
        site_->AddRef();
        // The site is questioned at once, so the log shows what it offers as soon as it is set.
        AskTheSite();
        return S_OK;
    }
    STDMETHODIMP GetClientSite(IOleClientSite** out) override {
        if (!out) {
            return E_POINTER;
        }
        *out = site_;
        if (site_) {
            site_->AddRef();
        }
        return S_OK;
    }
    STDMETHODIMP SetHostNames(LPCOLESTR, LPCOLESTR) override { return S_OK; }
    STDMETHODIMP Close(DWORD) override {
        log_->calls.push_back("Close");
        // Leaves the UI and in-place states and destroys the page window.
        LeavePlace();
        return S_OK;
    }
    STDMETHODIMP SetMoniker(DWORD, IMoniker*) override { return E_NOTIMPL; }
    STDMETHODIMP GetMoniker(DWORD, DWORD, IMoniker**) override { return E_NOTIMPL; }
    STDMETHODIMP InitFromData(IDataObject*, BOOL, DWORD) override { return E_NOTIMPL; }
    STDMETHODIMP GetClipboardData(DWORD, IDataObject**) override { return E_NOTIMPL; }
    STDMETHODIMP DoVerb(LONG verb, LPMSG, IOleClientSite*, LONG, HWND, LPCRECT rect) override {
        switch (verb) {
        case OLEIVERB_INPLACEACTIVATE:
            log_->calls.push_back("DoVerb(INPLACEACTIVATE)");
            // In-place activation creates the window only; UI activation also makes the control
            // the frame's active object and gives its window focus.
            return TakePlace(rect);
        case OLEIVERB_UIACTIVATE: {
            log_->calls.push_back("DoVerb(UIACTIVATE)");
            const HRESULT hr = TakePlace(rect);
            if (FAILED(hr)) {
                return hr;
            }
            TakeUi();
            SetFocus(window_ ? *window_ : nullptr);
            return S_OK;
        }
        default:
            // Other verbs succeed without effect.
            return S_OK;
        }
    }
    STDMETHODIMP EnumVerbs(IEnumOLEVERB**) override { return E_NOTIMPL; }
    STDMETHODIMP Update() override { return S_OK; }
    STDMETHODIMP IsUpToDate() override { return S_OK; }
    STDMETHODIMP GetUserClassID(CLSID* id) override {
        if (!id) {
            return E_POINTER;
        }
        *id = kTestControlId;
        return S_OK;
    }
    STDMETHODIMP GetUserType(DWORD, LPOLESTR*) override { return E_NOTIMPL; }
    STDMETHODIMP SetExtent(DWORD, SIZEL*) override { return S_OK; }
    STDMETHODIMP GetExtent(DWORD, SIZEL*) override { return E_NOTIMPL; }
    STDMETHODIMP Advise(IAdviseSink*, DWORD*) override { return E_NOTIMPL; }
    STDMETHODIMP Unadvise(DWORD) override { return E_NOTIMPL; }
    STDMETHODIMP EnumAdvise(IEnumSTATDATA**) override { return E_NOTIMPL; }
    STDMETHODIMP GetMiscStatus(DWORD, DWORD* status) override {
        if (status) {
            *status = 0;
        }
        return S_OK;
    }
    STDMETHODIMP SetColorScheme(LOGPALETTE*) override { return E_NOTIMPL; }

    // IOleWindow (of the in-place object and the active object)
    STDMETHODIMP GetWindow(HWND* out) override {
        if (!out) {
            return E_POINTER;
        }
        *out = window_ ? *window_ : nullptr;
        // Fails until the page window exists.
        return *out ? S_OK : E_FAIL;
    }
    STDMETHODIMP ContextSensitiveHelp(BOOL) override { return E_NOTIMPL; }

    // IOleInPlaceObject
    STDMETHODIMP InPlaceDeactivate() override {
        log_->calls.push_back("InPlaceDeactivate");
        LeavePlace();
        return S_OK;
    }
    STDMETHODIMP UIDeactivate() override {
        log_->calls.push_back("UIDeactivate");
        LeaveUi();
        return S_OK;
    }
    STDMETHODIMP SetObjectRects(LPCRECT pos, LPCRECT) override {
        // Before activation there is no window, and the call succeeds with nothing moved.
        if (pos && window_ && *window_) {
            MoveWindow(*window_, pos->left, pos->top, pos->right - pos->left,
                       pos->bottom - pos->top, TRUE);
        }
        return S_OK;
    }
    STDMETHODIMP ReactivateAndUndo() override { return E_NOTIMPL; }

    // IOleInPlaceActiveObject
    STDMETHODIMP TranslateAccelerator(LPMSG msg) override {
        if (!msg) {
            return E_POINTER;
        }
        // Each offered message is logged; S_OK tells the host the control used the key, S_FALSE
        // that the host should process it itself.
        log_->offered.push_back(*msg);
        return behaviour_->takesKeys ? S_OK : S_FALSE;
    }
    STDMETHODIMP OnFrameWindowActivate(BOOL active) override {
        log_->calls.push_back(active ? "OnFrameWindowActivate(1)" : "OnFrameWindowActivate(0)");
        return S_OK;
    }
    STDMETHODIMP OnDocWindowActivate(BOOL) override { return S_OK; }
    STDMETHODIMP ResizeBorder(LPCRECT, IOleInPlaceUIWindow*, BOOL) override { return S_OK; }
    STDMETHODIMP EnableModeless(BOOL) override { return S_OK; }

    // IWebBrowser2, what the host drives
    STDMETHODIMP Navigate(BSTR url, VARIANT*, VARIANT*, VARIANT*, VARIANT*) override {
        // A null URL is logged as an empty string.
        log_->navigations.emplace_back(url ? url : L"");
        return S_OK;
    }
    STDMETHODIMP GoBack() override { return S_OK; }
    STDMETHODIMP GoForward() override { return S_OK; }
    STDMETHODIMP Refresh() override { return S_OK; }

  private:
    // Private, so only Release deletes a control; it also leaves the place and lets the site go.
    ~TestControl() {
        LeavePlace();
        ReleaseAndClear(site_);
    }

    static LRESULT CALLBACK WindowProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
        // TakePlace stores the object in the window's user data; messages before that, or after
        // WM_NCDESTROY clears it, get default handling.
        auto* self = reinterpret_cast<TestControl*>(GetWindowLongPtrW(hwnd, GWLP_USERDATA));
        if (!self) {
            return DefWindowProcW(hwnd, message, wParam, lParam);
        }
        switch (message) {
        case WM_GETDLGCODE:
            // Returns the dialog codes the test set, which tell dialog handling which keys this
            // window wants.
            return self->behaviour_->windowWants;
        case WM_LBUTTONDOWN:
            // A click focuses the window, which in turn triggers the UI activation under
            // WM_SETFOCUS.
            SetFocus(hwnd);
            return 0;
        case WM_SETFOCUS:
            // As a page does when clicked into: it UI-activates itself.
            if (!self->uiActive_) {
                self->log_->calls.push_back("UI-activated on focus");
                self->TakeUi();
            }
            return 0;
        case WM_KEYDOWN:
        case WM_KEYUP:
        case WM_CHAR:
        case WM_SYSKEYDOWN:
        case WM_SYSKEYUP:
        case WM_SYSCHAR: {
            // Keys that reach the window itself are logged apart from those offered through
            // TranslateAccelerator, so a test can tell which path a key took; they then get
            // default handling.
            MSG seen{hwnd, message, wParam, lParam, static_cast<DWORD>(GetMessageTime()), {}};
            self->log_->windowKeys.push_back(seen);
            break;
        }
        case WM_NCDESTROY:
            // Clears the back-pointer so no later message reaches a control that may be gone.
            SetWindowLongPtrW(hwnd, GWLP_USERDATA, 0);
            break;
        default:
            break;
        }
        return DefWindowProcW(hwnd, message, wParam, lParam);
    }

    void AskTheSite() {
        // Logs what the site offers: whether it has a UI handler and the flags its GetHostInfo
        // fills, then its result for the script-error command and whether the answer says scripts
        // go on.
        IDocHostUIHandler* ui = nullptr;
        if (SUCCEEDED(
                site_->QueryInterface(IID_IDocHostUIHandler, reinterpret_cast<void**>(&ui)))) {
            log_->siteHasUiHandler = true;
            DOCHOSTUIINFO info{};
            info.cbSize = sizeof info;
            if (SUCCEEDED(ui->GetHostInfo(&info))) {
                log_->hostInfoFlags = info.dwFlags;
            }
            ui->Release();
        }
        IOleCommandTarget* commands = nullptr;
        if (SUCCEEDED(site_->QueryInterface(IID_IOleCommandTarget,
                                            reinterpret_cast<void**>(&commands)))) {
            VARIANT in;
            VariantInit(&in);
            VARIANT out;
            VariantInit(&out);
            log_->scriptErrorResult =
                commands->Exec(&kDocHostCommandGroup, OLECMDID_SHOWSCRIPTERROR,
                               OLECMDEXECOPT_DODEFAULT, &in, &out);
            // Only a VT_BOOL that is true counts; any other type or value is logged as false.
            log_->scriptsGoOn = V_VT(&out) == VT_BOOL && V_BOOL(&out) == VARIANT_TRUE;
            VariantClear(&out);
            commands->Release();
        }
    }

    HRESULT TakePlace(LPCRECT rect) {
        // Already in place: a second activation keeps the existing window.
        if (window_ && *window_) {
            return S_OK;
        }
        // On success inPlaceSite_ holds a reference, kept until LeavePlace.
        if (!site_ || FAILED(site_->QueryInterface(IID_IOleInPlaceSite,
                                                   reinterpret_cast<void**>(&inPlaceSite_)))) {
            return E_UNEXPECTED;
        }
        // Only S_OK permits activation; on refusal the site reference is dropped again.
        if (inPlaceSite_->CanInPlaceActivate() != S_OK) {
            ReleaseAndClear(inPlaceSite_);
            return E_FAIL;
        }
        inPlaceSite_->OnInPlaceActivate();
        IOleInPlaceUIWindow* document = nullptr;
        RECT pos{}, clip{};
        OLEINPLACEFRAMEINFO frameInfo{};
        frameInfo.cb = sizeof frameInfo;
        // frame_ is kept for SetActiveObject; the document window is not used and is released at
        // once.
        inPlaceSite_->GetWindowContext(&frame_, &document, &pos, &clip, &frameInfo);
        ReleaseAndClear(document);
        HWND parent = nullptr;
        inPlaceSite_->GetWindow(&parent);
        HWND frameWindow = nullptr;
        if (frame_) {
            frame_->GetWindow(&frameWindow);
        }
        // Logs whether the frame's window is the root of the window the page is placed in, for
        // example the form itself when the page sits in a child panel.
        log_->frameIsTopLevel = frameWindow && frameWindow == GetAncestor(parent, GA_ROOT);
        WNDCLASSW wc{};
        wc.lpfnWndProc = &TestControl::WindowProc;
        wc.hInstance = GetModuleHandleW(nullptr);
        wc.hbrBackground = reinterpret_cast<HBRUSH>(COLOR_WINDOW + 1);
        wc.lpszClassName = kWindowClass;
        RegisterClassW(&wc); // once per process; later calls find it registered
        // The rectangle passed with the verb wins; without one, the site's position is used.
        const RECT& r = rect ? *rect : pos;
        const HWND window = CreateWindowExW(0, kWindowClass, L"Test page", WS_CHILD | WS_VISIBLE,
                                            r.left, r.top, r.right - r.left, r.bottom - r.top,
                                            parent, nullptr, GetModuleHandleW(nullptr), nullptr);
        // Set only after creation, so messages sent during CreateWindowExW get default handling.
        SetWindowLongPtrW(window, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(this));
        *window_ = window;
        return window ? S_OK : E_FAIL;
    }

    void TakeUi() {
        // Runs once until LeaveUi; without an in-place site there is nothing to tell.
        if (uiActive_ || !inPlaceSite_) {
            return;
        }
        uiActive_ = true;
        inPlaceSite_->OnUIActivate();
        if (frame_) {
            frame_->SetActiveObject(this, L"Test page");
        }
    }

    void LeaveUi() {
        if (!uiActive_) {
            return;
        }
        uiActive_ = false;
        // The frame forgets the active object before the site hears of the UI deactivation.
        if (frame_) {
            frame_->SetActiveObject(nullptr, nullptr);
        }
        if (inPlaceSite_) {
            inPlaceSite_->OnUIDeactivate(FALSE);
        }
    }

    void LeavePlace() {
        // The UI state goes first, then the window is destroyed, then the site is told and both
        // references are dropped; a second call finds nothing left to do.
        LeaveUi();
        if (window_ && *window_) {
            DestroyWindow(*window_);
            *window_ = nullptr;
        }
        if (inPlaceSite_) {
            inPlaceSite_->OnInPlaceDeactivate();
        }
        ReleaseAndClear(frame_);
        ReleaseAndClear(inPlaceSite_);
    }

    // Starts at 1 for the creator's reference.
    LONG refs_ = 1;
    std::shared_ptr<TestControlLog> log_;
    std::shared_ptr<TestControlBehaviour> behaviour_;
    // Shared with TestBrowserControlClass so the test sees the page window of whichever control is
    // in place.
    std::shared_ptr<HWND> window_;
    IOleClientSite* site_ = nullptr;
    IOleInPlaceSite* inPlaceSite_ = nullptr;
    IOleInPlaceFrame* frame_ = nullptr;
    bool uiActive_ = false;
};

class Factory final : public IClassFactory {
  public:
    Factory(std::shared_ptr<TestControlLog> log, std::shared_ptr<TestControlBehaviour> behaviour,
            std::shared_ptr<HWND> window)
        : log_(std::move(log)), behaviour_(std::move(behaviour)), window_(std::move(window)) {}

    STDMETHODIMP QueryInterface(REFIID iid, void** out) override {
        if (!out) {
            return E_POINTER;
        }
        *out = nullptr;
        if (iid == IID_IUnknown || iid == IID_IClassFactory) {
            *out = static_cast<IClassFactory*>(this);
            AddRef();
            return S_OK;
        }
        return E_NOINTERFACE;
    }
    STDMETHODIMP_(ULONG) AddRef() override { return static_cast<ULONG>(++refs_); }
    STDMETHODIMP_(ULONG) Release() override {
        const LONG left = --refs_;
        if (left == 0) {
            delete this;
        }
        return static_cast<ULONG>(left);
    }
    STDMETHODIMP CreateInstance(IUnknown* outer, REFIID iid, void** out) override {
        if (outer) {
            return CLASS_E_NOAGGREGATION;
        }
        // The control starts with one reference; QueryInterface adds the caller's (1 to 2) and the
        // Release drops the creator's (2 to 1). If QueryInterface fails, that Release takes it to
        // 0 and deletes the control.
        auto* control = new TestControl(log_, behaviour_, window_);
        const HRESULT hr = static_cast<IOleObject*>(control)->QueryInterface(iid, out);
        static_cast<IOleObject*>(control)->Release();
        return hr;
    }
    // Locking is ignored; the test class keeps the factory alive itself.
    STDMETHODIMP LockServer(BOOL) override { return S_OK; }

  private:
    LONG refs_ = 1;
    std::shared_ptr<TestControlLog> log_;
    std::shared_ptr<TestControlBehaviour> behaviour_;
    std::shared_ptr<HWND> window_;
};

} // namespace

// The log, behaviour and window cell are made first and handed to the factory, so every control it
// makes writes to the same ones the test reads.
TestBrowserControlClass::TestBrowserControlClass()
    : log_(std::make_shared<TestControlLog>()),
      behaviour_(std::make_shared<TestControlBehaviour>()),
      window_(std::make_shared<HWND>(nullptr)), factory_(new Factory(log_, behaviour_, window_)) {
    // Registered in this process only, with multiple use so every creation goes through this one
    // factory.
    CoRegisterClassObject(kTestControlId, factory_, CLSCTX_INPROC_SERVER, REGCLS_MULTIPLEUSE,
                          &cookie_);
}

TestBrowserControlClass::~TestBrowserControlClass() {
    // Revokes only when registration returned a cookie.
    if (cookie_) {
        CoRevokeClassObject(cookie_);
    }
    // Drops the constructor's reference; controls still alive keep their own shares of the log,
    // behaviour and window cell.
    factory_->Release();
}

const CLSID& TestBrowserControlClass::Id() {
    return kTestControlId;
}

HWND TestBrowserControlClass::Window() const {
    // Null while no control is in place.
    return *window_;
}

} // namespace testsupport
