// Whatever a handler lets escape, wherever it runs, ends in one standard
// error box with the error's text, and the program goes on.
#include "forms/application.h"
#include "forms/error.h"
#include "forms/form.h"
#include "forms/win32/browser_control_peer.h"
#include "forms/win32/tray_icon_peer.h"
#include "hotkey/win32/hotkey_window.h"
#include "tests/win32/support/box_watcher.h"
#include "tests/win32/support/local_http_server.h"
#include "tests/win32/support/main_window.h"

#include <gtest/gtest.h>

#include <windows.h>

#include <functional>
#include <stdexcept>
#include <string>

namespace {

using testsupport::BoxWatcher;
using testsupport::MainWindow;

// Every box in both tests must carry this caption, whichever handler threw and whatever it threw.
const std::wstring TestTitle = L"win_error_boundary_test"; // from this program's file name

// One way of throwing, paired with the box text the boundary must show: the error's own text with
// a full stop added ("Our failure" becomes "Our failure."), and "Unknown error." for a thrown
// value that carries no text.
struct Kind {
    const char* what;
    std::function<void()> raise;
    const wchar_t* boxText;
};

const Kind kKinds[] = {
    {"our error", [] { throw forms::Error(L"Our failure"); }, L"Our failure."},
    {"a standard exception", [] { throw std::runtime_error("Standard failure"); },
     L"Standard failure."},
    {"a non-standard throw", [] { throw 42; }, L"Unknown error."},
};

// A form whose start-up handler raises what the case says.
std::function<void()> raiseOnCreate;

// OnCreate reads the global raiseOnCreate only when it runs, so each start-up case must set that
// global before CreateForm.
class FailingForm : public forms::TForm {
  public:
    explicit FailingForm(forms::Application& owner)
        : TForm(owner, {L"FailingForm", L"Failing form", 300, 200, L"MS Sans Serif", -11}) {
        OnCreate = [](TObject*) { raiseOnCreate(); };
    }
};

// The start-up test expects CreateForm to have set this by the time it returns, and then checks
// that the box is owned by this form's window.
FailingForm* failingForm = nullptr;

// Sets the handler up to raise, then sets it off.
struct Thrower {
    const char* where;
    // fire only installs the throwing handler and posts the message that sets it off, so the throw
    // happens later, inside the window's message pump, not inside fire.
    std::function<void(MainWindow&, const std::function<void()>& raise)> fire;
};

const Thrower kThrowers[] = {
    {"control event",
     [](MainWindow& w, const std::function<void()>& raise) {
         // raise is captured by value because the handler runs after fire has returned.
         w.form().Button3.OnClick = [raise](forms::TObject*) { raise(); };
         PostMessageW(w.form().Button3.handle(), BM_CLICK, 0, 0);
     }},
    {"tray click",
     [](MainWindow& w, const std::function<void()>& raise) {
         w.form().CoolTrayIcon1.OnClick = raise;
         auto& tray = w.form().CoolTrayIcon1.peer();
         // A button-down then a button-up, both posted to the tray's callback window with the icon
         // id, make one click.
         PostMessageW(tray.CallbackWindow(), tray.CallbackMessage(), tray.IconId(), WM_LBUTTONDOWN);
         PostMessageW(tray.CallbackWindow(), tray.CallbackMessage(), tray.IconId(), WM_LBUTTONUP);
     }},
    {"hotkey handler",
     [](MainWindow& w, const std::function<void()>& raise) {
         auto& manager = w.form().HotKeyManager1;
         // Ctrl+Shift+F11, which nothing else on the test display holds.
         const std::uint16_t id = manager.RegisterGlobalHotKey(0x4000 + 0x2000 + VK_F11);
         ASSERT_NE(id, 0);
         manager.OnHotKeyPressed = [raise](HotKey, std::uint16_t) { raise(); };
         // Posting WM_HOTKEY to the manager's window delivers the hotkey without pressing any
         // keys; lParam carries modifiers and key as the system packs them.
         PostMessageW(hotkey::HotKeyWindowOf(manager.system()), WM_HOTKEY, id,
                      MAKELPARAM(MOD_CONTROL | MOD_SHIFT, VK_F11));
     }},
    {"browser event",
     [](MainWindow& w, const std::function<void()>& raise) {
         // Static, so one server serves every kind and outlives the navigation, which finishes
         // only after fire returns.
         static testsupport::LocalHttpServer server;
         forms::HostOf(w.form().mzGecko).OnBeforeNavigate = [raise](const std::wstring&) {
             raise();
         };
         w.form().mzGecko.Navigate(server.base() + L"/boundary");
     }},
};

TEST(ErrorBoundary, WhatEscapesARunningHandlerIsShownOnceAndTheWindowGoesOn) {
    // Four throwers times three kinds make twelve cases, each with a fresh window and watcher.
    for (const Thrower& thrower : kThrowers) {
        for (const Kind& kind : kKinds) {
            SCOPED_TRACE(testing::Message() << thrower.where << ", " << kind.what);
            MainWindow w;
            BoxWatcher watcher;
            thrower.fire(w, kind.raise);
            ASSERT_TRUE(w.PumpUntil([&] { return watcher.Done(); }, 20000));
            const auto box = watcher.Wait();
            ASSERT_TRUE(box.has_value()) << "no error box";
            EXPECT_EQ(box->text, kind.boxText);
            EXPECT_EQ(box->caption, TestTitle);
            // LoadIconW with no module returns the shared system icon, so comparing handles checks
            // for the standard error icon.
            EXPECT_EQ(box->icon, LoadIconW(nullptr, IDI_ERROR));
            EXPECT_EQ(box->owner, w.handle());

            // One box only, and the window still looks a text up.
            w.Pump(300);
            // After the box is closed and 300 ms more of pumping, a second box for the same error
            // would be found here.
            EXPECT_EQ(testsupport::FindMessageBox(GetCurrentProcessId()), nullptr);
            EXPECT_FALSE(w.terminated);
            const std::size_t before = w.navigations.size();
            // The browser case left a throwing navigation handler in place; this replaces it so
            // the lookup below can be recorded.
            forms::HostOf(w.form().mzGecko).OnBeforeNavigate = [&w](const std::wstring& address) {
                w.navigations.push_back(address);
            };
            w.form().Editbox1.SetText(L"Haus");
            SendMessageW(w.form().Button1.handle(), BM_CLICK, 0, 0);
            EXPECT_TRUE(w.PumpUntil([&] { return w.navigations.size() > before; }));
        }
    }
}

TEST(ErrorBoundary, WhatEscapesTheStartUpHandlerIsShownAndStartUpGoesOn) {
    for (const Kind& kind : kKinds) {
        SCOPED_TRACE(kind.what);
        raiseOnCreate = kind.raise;
        forms::Application application;
        BoxWatcher watcher;
        // The throw happens before any pump runs, so the box appears inside CreateForm itself.
        application.CreateForm(failingForm); // returns once the box is closed
        const auto box = watcher.Wait();
        ASSERT_TRUE(box.has_value()) << "no error box";
        EXPECT_EQ(box->text, kind.boxText);
        EXPECT_EQ(box->caption, TestTitle);
        ASSERT_NE(failingForm, nullptr);
        EXPECT_EQ(box->owner, failingForm->handle());
        application.ShowMainForm();
        EXPECT_TRUE(IsWindowVisible(failingForm->handle()));
    }
}

} // namespace
