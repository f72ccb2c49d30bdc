// A browser control of the tests' own that plays the control's side of the
// OLE container contract, for what Wine's control cannot show: a control
// with a page that takes keys, asks for them and activates.
#pragma once

#include <windows.h>

#include <ole2.h>

#include <memory>
#include <string>
#include <vector>

namespace testsupport {

// What the test control saw and how it answered, shared by every instance
// of its class.
struct TestControlLog {
    // The calls of the container, in order, by name: "DoVerb(INPLACEACTIVATE)",
    // "DoVerb(UIACTIVATE)", "UIDeactivate", "InPlaceDeactivate",
    // "OnFrameWindowActivate(1)", "Close", "SetClientSite(null)", and the
    // control's own "UI-activated on focus" when its window gets the focus.
    std::vector<std::string> calls;
    // Every message offered to its IOleInPlaceActiveObject::TranslateAccelerator.
    std::vector<MSG> offered;
    // Keyboard messages that reached its window.
    std::vector<MSG> windowKeys;
    std::vector<std::wstring> navigations;
    // The site's answers, asked when the site is set.
    bool siteHasUiHandler = false;
    DWORD hostInfoFlags = 0;
    HRESULT scriptErrorResult = E_NOTIMPL; // IOleCommandTarget::Exec of the script-error prompt
    bool scriptsGoOn = false;              // its answer: go on running scripts
    bool frameIsTopLevel = false;          // the frame's window is the top-level window
    // The last instance let go of its last reference.
    bool released = false;
    int alive = 0;

    void Clear() { *this = TestControlLog{}; }
    // The calls since the given count.
    std::vector<std::string> CallsSince(std::size_t count) const {
        return {calls.begin() + static_cast<std::ptrdiff_t>(count), calls.end()};
    }
};

// How the test control answers.
struct TestControlBehaviour {
    bool takesKeys = false;  // TranslateAccelerator answers S_OK (taken) or S_FALSE
    LRESULT windowWants = 0; // its window's WM_GETDLGCODE answer
};

// Registers the test control's class with COM for this thread's apartment
// while it lives (CoRegisterClassObject); the browser host makes it when told
// this class id. OLE must be initialised.
class TestBrowserControlClass {
  public:
    TestBrowserControlClass();
    ~TestBrowserControlClass();
    TestBrowserControlClass(const TestBrowserControlClass&) = delete;
    TestBrowserControlClass& operator=(const TestBrowserControlClass&) = delete;

    static const CLSID& Id();
    TestControlLog& log() { return *log_; }
    TestControlBehaviour& behaviour() { return *behaviour_; }
    // The window of the newest instance, once it is in place.
    HWND Window() const;

  private:
    std::shared_ptr<TestControlLog> log_;
    std::shared_ptr<TestControlBehaviour> behaviour_;
    std::shared_ptr<HWND> window_;
    IClassFactory* factory_ = nullptr;
    DWORD cookie_ = 0;
};

} // namespace testsupport
