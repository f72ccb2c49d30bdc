// The browser component in a real top-level window, driven against a local
// HTTP server that records what reaches the wire.
#include "forms/win32/browser_host.h"
#include "forms/win32/com_ptr.h"
#include "forms/error.h"
#include "tests/win32/support/local_http_server.h"
#include "tests/win32/support/message_pump.h"

#include <gtest/gtest.h>

#include <exdispid.h>
#include <ocidl.h>
#include <oleauto.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

namespace {

// Control id for the fixture's host; the focus and layout test checks GetDlgCtrlID against it, and
// the history test gives its throwaway hosts the next id so they differ from the fixture's host in
// the same frame.
constexpr int kBrowserId = 100;
// Upper bound in milliseconds for every pump-until wait that expects the control to do something.
constexpr DWORD kWaitMs = 10000;
// Host placement in the frame's client area: left 0, top 121, right 598, bottom 446, so 598 by 325
// pixels.
const RECT kBounds{0, 121, 598, 446};

// Every message goes to default handling, so the frame adds no behaviour that could interfere with
// the host.
LRESULT CALLBACK FrameProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    return DefWindowProcW(hwnd, message, wParam, lParam);
}

// Registers the class on each call; a repeated RegisterClassW for the same name fails, but its
// result is ignored and CreateWindowExW still finds the earlier registration, so the destruction
// test can make one frame per case.
HWND CreateFrame() {
    WNDCLASSW wc{};
    wc.lpfnWndProc = FrameProc;
    wc.hInstance = GetModuleHandleW(nullptr);
    // A class brush given as a system colour index must be that index plus one.
    wc.hbrBackground = reinterpret_cast<HBRUSH>(COLOR_BTNFACE + 1);
    wc.lpszClassName = L"BrowserHostTestFrame";
    RegisterClassW(&wc);
    return CreateWindowExW(0, wc.lpszClassName, L"Browser test",
                           WS_OVERLAPPEDWINDOW | WS_CLIPCHILDREN | WS_VISIBLE, 40, 40, 606, 480,
                           nullptr, nullptr, wc.hInstance, nullptr);
}

// Exact, whole-string comparison: the address must match the reported address character for
// character.
bool Contains(const std::vector<std::wstring>& seen, const std::wstring& address) {
    return std::find(seen.begin(), seen.end(), address) != seen.end();
}

// Text in the system's ANSI code page, '?' for what it cannot hold.
std::string Ansi(const std::wstring& text) {
    // The first call, with a null buffer, returns the byte count needed; the second fills a string
    // of exactly that size, so expected wire bytes come from the same code page the system uses.
    const int n = WideCharToMultiByte(CP_ACP, 0, text.c_str(), static_cast<int>(text.size()),
                                      nullptr, 0, nullptr, nullptr);
    std::string out(static_cast<std::size_t>(n), '\0');
    WideCharToMultiByte(CP_ACP, 0, text.c_str(), static_cast<int>(text.size()), out.data(), n,
                        nullptr, nullptr);
    return out;
}

// Empty text counts as not ending in a line break.
bool EndsWithLineBreak(const std::wstring& text) {
    return !text.empty() && (text.back() == L'\r' || text.back() == L'\n');
}

// What the browser's events reported, by kind.
struct Seen {
    // Addresses in the order the events arrived; duplicates are kept so the history test can count
    // repeat loads.
    std::vector<std::wstring> before;
    std::vector<std::wstring> complete;
    std::vector<std::wstring> failed;

    // The lambdas capture this, so a Seen must stay alive as long as the browser can fire events
    // at it.
    void Watch(forms::BrowserHost& browser) {
        browser.OnBeforeNavigate = [this](const std::wstring& a) { before.push_back(a); };
        browser.OnNavigateComplete = [this](const std::wstring& a) { complete.push_back(a); };
        browser.OnNavigateError = [this](const std::wstring& a) { failed.push_back(a); };
    }
    // An address is finished once it has either completed or failed, whichever the control
    // reports.
    bool Finished(const std::wstring& address) const {
        return Contains(complete, address) || Contains(failed, address);
    }
};

class BrowserHostTest : public ::testing::Test {
  protected:
    // OLE is initialised first because the control is an OLE object; events are watched before any
    // test navigates, so none is missed.
    void SetUp() override {
        ASSERT_TRUE(SUCCEEDED(OleInitialize(nullptr)));
        frame_ = CreateFrame();
        ASSERT_NE(frame_, nullptr);
        browser_ = std::make_unique<forms::BrowserHost>();
        browser_->Create(frame_, kBrowserId, kBounds);
        seen_.Watch(*browser_);
    }
    // The host goes while its parent frame and OLE still exist; the frame is destroyed only if a
    // test has not already destroyed it.
    void TearDown() override {
        browser_.reset();
        if (IsWindow(frame_)) {
            DestroyWindow(frame_);
        }
        OleUninitialize();
    }

    // Navigates and waits until the control has finished with the address,
    // loaded or failed.
    void NavigateAndWait(const std::wstring& address) {
        // The wait matches this exact address, so if the control reports a different form of it,
        // the wait runs out and the expectation fails.
        browser_->Navigate(address);
        EXPECT_TRUE(
            testsupport::PumpMessagesUntil([&] { return seen_.Finished(address); }, kWaitMs))
            << "no end of loading for the address";
    }
    // Waits until at least times requests carry exactly this target; requests from earlier in the
    // same test also count, so a repeat visit needs a higher times.
    bool WaitForRequest(const std::string& target, std::size_t times = 1) {
        return testsupport::PumpMessagesUntil(
            [&] {
                // A fresh copy of the server's record on every poll, since the server keeps adding
                // to it.
                const auto all = server_.requests();
                return static_cast<std::size_t>(std::count(all.begin(), all.end(), target)) >=
                       times;
            },
            kWaitMs);
    }

    testsupport::LocalHttpServer server_;
    HWND frame_ = nullptr;
    std::unique_ptr<forms::BrowserHost> browser_;
    Seen seen_;
};

// The address is handed to the control unaltered; what goes over the wire is
// the control's doing.
TEST_F(BrowserHostTest, NavigateHandsTheAddressToTheControlUnaltered) {
    struct Case {
        const char* what;
        std::wstring pathAndQuery;
        std::string wire; // empty: the control sends no request
    };
    const std::vector<Case> cases = {
        {"path and query", L"/dict/?search=Haus&lang=en", "/dict/?search=Haus&lang=en"},
        {"blanks: escaped by the control", L"/?search=a b  c", "/?search=a%20b%20%20c"},
        {"ampersand: a key of its own", L"/?search=a&b", "/?search=a&b"},
        {"hash: the rest is a fragment, not sent", L"/?search=a#b", "/?search=a"},
        {"valid escape: sent as is", L"/?search=%25x", "/?search=%25x"},
        {"stray percent: the control sends nothing", L"/?search=100%", ""},
        {"umlauts: ANSI code page bytes", L"/?search=H\u00e4user \u00d6l",
         "/?search=" + Ansi(L"H\u00e4user") + "%20" + Ansi(L"\u00d6l")},
        {"Chinese: ANSI code page bytes", L"/?search=\u8bcd\u5178",
         "/?search=" + Ansi(L"\u8bcd\u5178")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Earlier cases have already reached the server, so the no-request check compares against
        // the count before this navigation, not against zero.
        const std::wstring address = server_.base() + c.pathAndQuery;
        const std::size_t requestsBefore = server_.requests().size();
        if (c.wire.empty()) {
            // Neither a request nor an end of loading comes: give it a second.
            browser_->Navigate(address);
            // The predicate is never true, so this pumps messages for the full 1000 ms.
            testsupport::PumpMessagesUntil([] { return false; }, 1000);
            EXPECT_EQ(server_.requests().size(), requestsBefore);
        } else {
            NavigateAndWait(address);
            EXPECT_TRUE(WaitForRequest(c.wire)) << "wire target expected: " << c.wire;
        }
        // The before-navigate event carries the address as given, even in the case where nothing
        // is sent.
        EXPECT_TRUE(Contains(seen_.before, address));
    }
}

TEST_F(BrowserHostTest, MegabyteAddressLeavesTheControlWorking) {
    // One MiB of 'x' after the prefix; it is all ASCII, so widening char by char gives the same
    // address.
    const std::string query = "/?search=" + std::string(1024 * 1024, 'x');
    const std::wstring address = server_.base() + std::wstring(query.begin(), query.end());
    // Under Wine the control takes it and sends it whole.
    browser_->Navigate(address);
    EXPECT_TRUE(WaitForRequest(query));
    // A later navigation that finishes shows that the huge one left the control usable.
    NavigateAndWait(server_.base() + L"/after");
    EXPECT_TRUE(WaitForRequest("/after"));
}

TEST_F(BrowserHostTest, HistoryOperationsBeforeAnyPageThrowTheControlsFailure) {
    struct Case {
        const char* what;
        void (forms::BrowserHost::*operation)();
    };
    const Case cases[] = {
        {"GoBack", &forms::BrowserHost::GoBack},
        {"GoForward", &forms::BrowserHost::GoForward},
        {"Refresh", &forms::BrowserHost::Refresh},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // A fresh host for each operation, created but never navigated, so each call runs before
        // any page exists.
        forms::BrowserHost fresh;
        fresh.Create(frame_, kBrowserId + 1, kBounds);
        try {
            (fresh.*c.operation)();
            ADD_FAILURE() << "no error";
        } catch (const forms::Error& e) {
            // The control's failure comes through as a non-empty message with no trailing line
            // break.
            EXPECT_FALSE(e.message().empty());
            EXPECT_FALSE(EndsWithLineBreak(e.message()));
        }
        // A second call fails the same way: the control is kept.
        EXPECT_THROW((fresh.*c.operation)(), forms::Error);
    }
    // None of the failed history calls reached the server.
    EXPECT_TRUE(server_.requests().empty());
}

TEST_F(BrowserHostTest, BackForwardAndRefreshWalkTheHistory) {
    const std::wstring one = server_.base() + L"/one";
    const std::wstring two = server_.base() + L"/two";
    NavigateAndWait(one);
    if (Contains(seen_.failed, one)) {
        GTEST_SKIP() << "this system's browser control loads no page (no HTML engine), "
                        "so it keeps no history to walk";
    }
    NavigateAndWait(two);

    // One has already completed once, so a second completion means the back step has finished.
    browser_->GoBack();
    EXPECT_TRUE(testsupport::PumpMessagesUntil(
        [&] { return std::count(seen_.complete.begin(), seen_.complete.end(), one) == 2; },
        kWaitMs));
    browser_->GoForward();
    EXPECT_TRUE(testsupport::PumpMessagesUntil(
        [&] { return std::count(seen_.complete.begin(), seen_.complete.end(), two) == 2; },
        kWaitMs));
    browser_->Refresh();
    // The test expects the first visit and the forward step each to have requested /two, so a
    // third request has to come from Refresh.
    EXPECT_TRUE(WaitForRequest("/two", 3));
}

TEST_F(BrowserHostTest, ControlIsMadeAtTheFirstOperationAndFillsTheHost) {
    const HWND host = browser_->handle();
    ASSERT_NE(host, nullptr);
    EXPECT_EQ(GetParent(host), frame_);
    EXPECT_EQ(GetDlgCtrlID(host), kBrowserId);
    // With no child window yet, the control has not been made; creating the host alone does not
    // make it.
    EXPECT_EQ(GetWindow(host, GW_CHILD), nullptr) << "control made before it was needed";

    // Resized before and after the control exists.
    MoveWindow(host, 0, 121, 400, 200, TRUE);
    // The first navigation makes the control, so the loop below resizes after it exists.
    NavigateAndWait(server_.base() + L"/first");
    const SIZE sizes[] = {{400, 200}, {700, 350}};
    for (const SIZE& size : sizes) {
        MoveWindow(host, 0, 121, size.cx, size.cy, TRUE);
        // 50 ms of pumping lets the host pass its new size on to the control.
        testsupport::PumpMessagesUntil([] { return false; }, 50);
        const HWND control = GetWindow(host, GW_CHILD);
        ASSERT_NE(control, nullptr);
        RECT r{};
        GetWindowRect(control, &r);
        // The control's outer size equals the host's, so it fills the host exactly at both sizes.
        EXPECT_EQ(r.right - r.left, size.cx);
        EXPECT_EQ(r.bottom - r.top, size.cy);
    }

    // Tabbing onto the host hands the focus on into the control.
    SetForegroundWindow(frame_);
    SetFocus(host);
    testsupport::PumpMessagesUntil([] { return false; }, 50);
    const HWND focus = GetFocus();
    // Focus must have moved off the host onto a window inside it.
    EXPECT_NE(focus, host);
    EXPECT_TRUE(IsChild(host, focus));
}

TEST_F(BrowserHostTest, DestroyingTheComponentOrItsParentTearsTheControlDown) {
    enum class Order { ComponentWhileLoading, ComponentAfterLoading, ParentWindowFirst };
    struct Case {
        const char* what;
        Order order;
    };
    const Case cases[] = {
        {"component destroyed while a page loads", Order::ComponentWhileLoading},
        {"component destroyed after a page", Order::ComponentAfterLoading},
        {"parent window destroyed first", Order::ParentWindowFirst},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Each case gets its own frame because one case destroys it; the fixture's frame is left
        // alone.
        const HWND frame = CreateFrame();
        auto browser = std::make_unique<forms::BrowserHost>();
        browser->Create(frame, kBrowserId, kBounds);
        const HWND host = browser->handle();
        Seen seen;
        seen.Watch(*browser);
        const std::wstring address = server_.base() + L"/page";
        browser->Navigate(address);
        // The while-loading case skips the wait, so the component is destroyed mid-load.
        if (c.order != Order::ComponentWhileLoading) {
            EXPECT_TRUE(
                testsupport::PumpMessagesUntil([&] { return seen.Finished(address); }, kWaitMs));
        }
        if (c.order == Order::ParentWindowFirst) {
            DestroyWindow(frame);
            // Once its parent window is gone, the host reports no handle.
            EXPECT_EQ(browser->handle(), nullptr);
        }
        browser.reset();
        EXPECT_FALSE(IsWindow(host));
        // The event count is snapshotted after destruction, then 300 ms of pumping follows; any
        // growth means the control fired into a component that no longer exists.
        const std::size_t eventsAfter =
            seen.before.size() + seen.complete.size() + seen.failed.size();
        testsupport::PumpMessagesUntil([] { return false; }, 300);
        EXPECT_EQ(seen.before.size() + seen.complete.size() + seen.failed.size(), eventsAfter)
            << "events after destruction";
        // In the parent-first case the frame is already gone.
        if (IsWindow(frame)) {
            DestroyWindow(frame);
        }
    }
}

// What a page's link with target=_blank or its script's window.open makes
// the control fire; the answer goes back through Cancel.
TEST_F(BrowserHostTest, NewWindowIsCancelledAndItsAddressLoadsInPlace) {
    // A page is loaded first so that the context address names a real page.
    NavigateAndWait(server_.base() + L"/first");
    // The host's own sink, which the control fires its events at.
    IDispatch* sink = browser_->EventSink();
    ASSERT_NE(sink, nullptr);

    const std::wstring address = server_.base() + L"/popup";
    BSTR url = SysAllocString(address.c_str());
    BSTR context = SysAllocString((server_.base() + L"/first").c_str());
    IDispatch* newWindow = nullptr;
    VARIANT_BOOL cancel = VARIANT_FALSE;
    // NewWindow3(ppDisp, Cancel, dwFlags, bstrUrlContext, bstrUrl), last first.
    VARIANT args[5];
    for (VARIANT& a : args) {
        VariantInit(&a);
    }
    V_VT(&args[0]) = VT_BSTR;
    V_BSTR(&args[0]) = url;
    V_VT(&args[1]) = VT_BSTR;
    V_BSTR(&args[1]) = context;
    V_VT(&args[2]) = VT_UI4;
    V_UI4(&args[2]) = 0;
    // Cancel is passed by reference, so the sink's answer is written straight into cancel.
    V_VT(&args[3]) = VT_BYREF | VT_BOOL;
    V_BOOLREF(&args[3]) = &cancel;
    V_VT(&args[4]) = VT_BYREF | VT_DISPATCH;
    V_DISPATCHREF(&args[4]) = &newWindow;
    // Five positional arguments and no named ones.
    DISPPARAMS params{args, nullptr, 5, 0};
    EXPECT_EQ(sink->Invoke(DISPID_NEWWINDOW3, IID_NULL, LOCALE_USER_DEFAULT, DISPATCH_METHOD,
                           &params, nullptr, nullptr, nullptr),
              S_OK);
    // Both strings are freed as soon as Invoke returns, so anything the sink keeps from them has
    // to be its own copy.
    SysFreeString(url);
    SysFreeString(context);

    EXPECT_EQ(cancel, VARIANT_TRUE) << "the control would make a window of its own";
    EXPECT_EQ(newWindow, nullptr);
    // Loaded here, once the event has returned.
    EXPECT_TRUE(
        testsupport::PumpMessagesUntil([&] { return Contains(seen_.before, address); }, kWaitMs));
    EXPECT_TRUE(WaitForRequest("/popup"));
}

} // namespace
