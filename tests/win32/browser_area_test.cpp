// The browser area of the real main window as a user works in a page: keys
// typed there, the focus going in and out, the window's activation, and the
// control's questions to its site. The control is the tests' own
// (support/test_browser_control.h): Wine's has no page that could take keys
// or activate. On Windows the system's control answers the same contract: it
// takes what the page wants (arrows, Page Down, Backspace, Ctrl+C, Tab
// between links) in IOleInPlaceActiveObject::TranslateAccelerator and asks
// for the keys of a focused text field through WM_GETDLGCODE.
#include "forms/win32/browser_control_peer.h"
#include "forms/win32/browser_event_sink.h"
#include "tests/win32/support/keyboard.h"
#include "tests/win32/support/main_window.h"
#include "tests/win32/support/plain_window.h"
#include "tests/win32/support/test_browser_control.h"
#include "tests/win32/support/waiting.h"

#include <gtest/gtest.h>

#include <windows.h>

#include <exdispid.h>
#include <mshtmhst.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

namespace {

using testsupport::ClickAt;
using testsupport::MainWindow;
using testsupport::PressChord;
using testsupport::TestBrowserControlClass;

// The main window with a page of the test control in its browser area,
// after one lookup.
class PageInWindow {
  public:
    explicit PageInWindow(bool takesKeys = false, LRESULT windowWants = 0) {
        control_ = std::make_unique<TestBrowserControlClass>();
        control_->behaviour().takesKeys = takesKeys;
        control_->behaviour().windowWants = windowWants;
        forms::HostOf(form().mzGecko).UseControlClass(TestBrowserControlClass::Id());
        form().Editbox1.SetText(L"Haus");
        SendMessageW(form().Button1.handle(), BM_CLICK, 0, 0);
        window_.Pump(50);
    }

    ui::TForm1& form() { return window_.form(); }
    MainWindow& window() { return window_; }
    testsupport::TestControlLog& log() { return control_->log(); }
    HWND page() const { return control_->Window(); }

    // The focus put into the page, which activates itself as a page does.
    void FocusThePage() {
        SetFocus(page());
        window_.Pump(50);
    }

  private:
    MainWindow window_;
    std::unique_ptr<TestBrowserControlClass> control_;
};

bool HasKeyDown(const std::vector<MSG>& messages, WORD key) {
    return std::any_of(messages.begin(), messages.end(), [key](const MSG& m) {
        return (m.message == WM_KEYDOWN || m.message == WM_SYSKEYDOWN) && m.wParam == key;
    });
}

bool SettleInFront(MainWindow& w, HWND window) {
    return testsupport::HoldsTheForeground(window, [&] { w.Pump(10); });
}

enum class Ends { InThePage, OnTranslate, OnAbout, Closed };

const char* NameOf(Ends ends) {
    switch (ends) {
    case Ends::InThePage:
        return "in the page";
    case Ends::OnTranslate:
        return "on Translate";
    case Ends::OnAbout:
        return "on About";
    case Ends::Closed:
        return "closed";
    }
    return "?";
}

TEST(BrowserArea, KeysInThePageGoToTheControlFirstAndNeverPressAPanelButton) {
    struct Row {
        const char* key;
        std::vector<WORD> chord;
        // The control declines the key, and the focused window in it asks
        // for nothing / for every key; a key the control takes always leaves
        // the focus in the page and does nothing else.
        Ends declinedAsksNothing;
        bool lookedUp; // declined, nothing asked for: the Enter rule
        Ends declinedAsksAll;
    };
    // clang-format off
    const Row rows[] = {
        {"c",         {'C'},                 Ends::InThePage,   false, Ends::InThePage},
        {"x",         {'X'},                 Ends::InThePage,   false, Ends::InThePage},
        {"Enter",     {VK_RETURN},           Ends::InThePage,   true,  Ends::InThePage},
        {"Escape",    {VK_ESCAPE},           Ends::InThePage,   false, Ends::InThePage},
        {"Tab",       {VK_TAB},              Ends::OnTranslate, false, Ends::InThePage},
        {"Shift+Tab", {VK_SHIFT, VK_TAB},    Ends::OnAbout,     false, Ends::InThePage},
        {"Down",      {VK_DOWN},             Ends::InThePage,   false, Ends::InThePage},
        {"Page Down", {VK_NEXT},             Ends::InThePage,   false, Ends::InThePage},
        {"Ctrl+C",    {VK_CONTROL, 'C'},     Ends::InThePage,   false, Ends::InThePage},
        {"Backspace", {VK_BACK},             Ends::InThePage,   false, Ends::InThePage},
        {"Alt+C",     {VK_MENU, 'C'},        Ends::Closed,      false, Ends::Closed},
    };
    // clang-format on
    for (const Row& row : rows) {
        for (const bool takes : {true, false}) {
            for (const bool asksAll : {false, true}) {
                SCOPED_TRACE(testing::Message()
                             << row.key << ", control " << (takes ? "takes it" : "declines it")
                             << ", window asks for " << (asksAll ? "all keys" : "nothing"));
                PageInWindow page(takes, asksAll ? DLGC_WANTALLKEYS : 0);
                page.FocusThePage();
                ASSERT_EQ(GetFocus(), page.page());
                const std::size_t lookupsBefore = page.log().navigations.size();
                page.log().offered.clear();
                page.log().windowKeys.clear();

                PressChord(row.chord);
                page.window().Pump(200);

                const WORD key = row.chord.back();
                EXPECT_TRUE(HasKeyDown(page.log().offered, key)) << "the control never saw it";
                const Ends expected = takes     ? Ends::InThePage
                                      : asksAll ? row.declinedAsksAll
                                                : row.declinedAsksNothing;
                const bool lookedUp = !takes && !asksAll && row.lookedUp;
                SCOPED_TRACE(testing::Message() << "expected " << NameOf(expected));
                EXPECT_EQ(page.window().terminated, expected == Ends::Closed);
                if (expected != Ends::Closed) {
                    const HWND focus = GetFocus();
                    const HWND where = expected == Ends::OnTranslate ? page.form().Button1.handle()
                                       : expected == Ends::OnAbout   ? page.form().Button7.handle()
                                                                     : page.page();
                    EXPECT_EQ(focus, where);
                    EXPECT_TRUE(IsWindowVisible(page.form().handle()));
                }
                EXPECT_EQ(page.log().navigations.size(), lookupsBefore + (lookedUp ? 1 : 0));
                EXPECT_EQ(page.form().Editbox1.Text(), L"Haus");
                if (takes) {
                    EXPECT_FALSE(HasKeyDown(page.log().windowKeys, key))
                        << "a key the control took went on";
                } else if (asksAll && expected == Ends::InThePage) {
                    EXPECT_TRUE(HasKeyDown(page.log().windowKeys, key))
                        << "the window asked for the key and did not get it";
                }
            }
        }
    }
}

TEST(BrowserArea, AfterWorkingInThePageTypingInTheEditBoxGoesToTheEditBox) {
    PageInWindow page(true, DLGC_WANTALLKEYS); // a page that would take every key
    page.FocusThePage();
    PressChord({VK_DOWN});
    page.window().Pump(100);
    ClickAt(page.form().Editbox1.handle());
    ASSERT_TRUE(
        page.window().PumpUntil([&] { return GetFocus() == page.form().Editbox1.handle(); }, 2000));
    SendMessageW(page.form().Editbox1.handle(), EM_SETSEL, 4, 4);
    page.log().offered.clear();
    PressChord({'S'});
    EXPECT_TRUE(
        page.window().PumpUntil([&] { return page.form().Editbox1.Text() == L"Hauss"; }, 2000))
        << "edit box holds " << testing::PrintToString(page.form().Editbox1.Text());
    EXPECT_TRUE(page.log().offered.empty()) << "the page still got the keys";
}

TEST(BrowserArea, TabFromAboutEntersThePageAtItsFirstElement) {
    PageInWindow page;
    SetFocus(page.form().Button7.handle());
    page.window().Pump(50);
    page.log().calls.clear();
    page.log().offered.clear();
    PressChord({VK_TAB});
    ASSERT_TRUE(page.window().PumpUntil([&] { return GetFocus() == page.page(); }, 2000));
    // The control was UI-activated and given the Tab that brought the focus,
    // with which a page moves to its first element.
    EXPECT_EQ(page.log().calls, std::vector<std::string>{"DoVerb(UIACTIVATE)"});
    ASSERT_FALSE(page.log().offered.empty());
    EXPECT_EQ(page.log().offered.front().message, static_cast<UINT>(WM_KEYDOWN));
    EXPECT_EQ(page.log().offered.front().wParam, static_cast<WPARAM>(VK_TAB));
    EXPECT_EQ(page.log().offered.front().hwnd, page.page());
}

// The frame's activation as the control hears it: away (0), then back (1).
// Wine's window manager may take the foreground away and give it back once
// more while another window comes up; Windows does not. Either way the
// control hears every change, alternating, and ends active.
::testing::AssertionResult AwayAndBack(const std::vector<std::string>& calls) {
    if (calls.size() < 2 || calls.size() % 2 != 0) {
        return ::testing::AssertionFailure() << ::testing::PrintToString(calls);
    }
    for (std::size_t i = 0; i < calls.size(); ++i) {
        if (calls[i] != (i % 2 == 0 ? "OnFrameWindowActivate(0)" : "OnFrameWindowActivate(1)")) {
            return ::testing::AssertionFailure() << ::testing::PrintToString(calls);
        }
    }
    return ::testing::AssertionSuccess();
}

TEST(BrowserArea, ActivationFollowsTheFocus) {
    struct Scenario {
        const char* what;
        void (*act)(PageInWindow&);
        std::vector<std::string> calls;
    };
    const Scenario scenarios[] = {
        {"click into the page",
         [](PageInWindow& p) {
             SetFocus(p.form().Editbox1.handle());
             p.window().Pump(50);
             ClickAt(p.page());
             p.window().PumpUntil([&] { return GetFocus() == p.page(); }, 2000);
         },
         {"UIDeactivate", "UI-activated on focus"}},
        {"Tab out to the panel",
         [](PageInWindow& p) {
             PressChord({VK_TAB});
             p.window().PumpUntil([&] { return GetFocus() == p.form().Button1.handle(); }, 2000);
             p.window().Pump(50);
         },
         {"UIDeactivate"}},
    };
    for (const Scenario& s : scenarios) {
        SCOPED_TRACE(s.what);
        PageInWindow page;
        SettleInFront(page.window(), page.form().handle());
        page.FocusThePage();
        const std::size_t before = page.log().calls.size();
        s.act(page);
        EXPECT_EQ(page.log().CallsSince(before), s.calls);
    }
}

TEST(BrowserArea, ActivationOfTheWindowIsPassedOn) {
    struct Scenario {
        const char* what;
        void (*act)(PageInWindow&);
    };
    const Scenario scenarios[] = {
        {"Alt+Tab away and back",
         [](PageInWindow& p) {
             testsupport::PlainWindow other{L"Other program", 60, 60, 300, 200, true};
             SetForegroundWindow(other.hwnd);
             SettleInFront(p.window(), other.hwnd);
             SetForegroundWindow(p.form().handle());
             SettleInFront(p.window(), p.form().handle());
         }},
        {"to the tray and back",
         [](PageInWindow& p) {
             ShowWindow(p.form().handle(), SW_MINIMIZE);
             p.window().Pump(100);
             ASSERT_FALSE(IsWindowVisible(p.form().handle()));
             p.form().CoolTrayIcon1Click(&p.form().CoolTrayIcon1);
             SettleInFront(p.window(), p.form().handle());
         }},
    };
    for (const Scenario& s : scenarios) {
        SCOPED_TRACE(s.what);
        PageInWindow page;
        SettleInFront(page.window(), page.form().handle());
        page.FocusThePage();
        const std::size_t before = page.log().calls.size();
        s.act(page);
        EXPECT_TRUE(AwayAndBack(page.log().CallsSince(before)));
        EXPECT_EQ(GetFocus(), page.page()) << "the focus did not come back into the page";
    }
}

TEST(BrowserArea, ClosingTakesTheControlDownAndLetsGoOfIt) {
    // The control's class outlives the application, which initialises OLE.
    ASSERT_TRUE(SUCCEEDED(OleInitialize(nullptr)));
    auto control = std::make_unique<TestBrowserControlClass>();
    {
        MainWindow window;
        forms::HostOf(window.form().mzGecko).UseControlClass(TestBrowserControlClass::Id());
        window.form().Editbox1.SetText(L"Haus");
        SendMessageW(window.form().Button1.handle(), BM_CLICK, 0, 0);
        SetFocus(control->Window());
        window.Pump(50);
        ASSERT_EQ(control->log().alive, 1);
        const std::size_t before = control->log().calls.size();
        SendMessageW(window.form().Button2.handle(), BM_CLICK, 0, 0); // Close
        EXPECT_TRUE(window.PumpUntil([&] { return window.terminated; }));
        // The window is gone with the form, when the application ends.
        control->log().calls.erase(control->log().calls.begin(),
                                   control->log().calls.begin() +
                                       static_cast<std::ptrdiff_t>(before));
    }
    // Closing hides the window first, which deactivates the frame.
    EXPECT_EQ(control->log().calls,
              (std::vector<std::string>{"OnFrameWindowActivate(0)", "InPlaceDeactivate", "Close",
                                        "SetClientSite(null)"}));
    EXPECT_TRUE(control->log().released) << "a reference to the control was kept";
    EXPECT_EQ(control->log().alive, 0);
    control.reset();
    OleUninitialize();
}

TEST(BrowserArea, SiteAnswersTheControlsQuestions) {
    PageInWindow page;
    const auto& log = page.log();
    EXPECT_TRUE(log.frameIsTopLevel) << "the in-place frame is not the main window";
    ASSERT_TRUE(log.siteHasUiHandler);
    EXPECT_TRUE(log.hostInfoFlags & DOCHOSTUIFLAG_DPI_AWARE);
    // A page's script error: handled by the site (no box), scripts go on.
    EXPECT_EQ(log.scriptErrorResult, S_OK);
    EXPECT_TRUE(log.scriptsGoOn);
}

TEST(BrowserArea, OleIsInitialisedOnTheGuiThread) {
    MainWindow window;
    // A further OleInitialize on a thread where OLE is initialised answers
    // S_FALSE; after CoInitialize alone it would answer S_OK. (Wine's OLE
    // clipboard also works without OleInitialize, so it proves nothing here;
    // on Windows the control's copy to the clipboard needs it.)
    const HRESULT again = OleInitialize(nullptr);
    EXPECT_EQ(again, S_FALSE);
    if (SUCCEEDED(again)) {
        OleUninitialize();
    }
}

} // namespace
