// The real main window's shell pieces: the About box and the tray.
#include "forms/win32/tray_icon_peer.h"
#include "tests/win32/support/box_watcher.h"
#include "tests/win32/support/main_window.h"
#include "tests/win32/support/plain_window.h"
#include "tests/win32/support/shell_icons.h"

#include <windows.h>

#include <shellapi.h>

#include <gtest/gtest.h>

#include <string>

namespace {

using testsupport::ShellHasIcon;

using testsupport::BoxWatcher;
using testsupport::MainWindow;

// What the user can see of the window's controls.
struct WindowState {
    std::wstring text;
    // The combo box's item index; direction is the radio group's, and the two labels are the texts
    // of its items 0 and 1, so a change to either item's text counts as a change even when the
    // index stays the same.
    int pair;
    int direction;
    std::wstring label0;
    std::wstring label1;
    // Every field must match; the tests check it with EXPECT_TRUE, so a failure reports only
    // false, not which field differs.
    bool operator==(const WindowState& o) const {
        return text == o.text && pair == o.pair && direction == o.direction && label0 == o.label0 &&
               label1 == o.label1;
    }
};

// Reads the controls' current values at the moment of the call, so a snapshot taken before an
// action can be compared with one taken after it.
WindowState StateOf(ui::TForm1& f) {
    return {f.Editbox1.Text(), f.ComboBox1.ItemIndex(), f.RadioGroup1.ItemIndex(),
            f.RadioGroup1.ItemText(0), f.RadioGroup1.ItemText(1)};
}

// A text, a pair and a direction other than those at start.
void SetUserState(ui::TForm1& f) {
    f.Editbox1.SetText(L"Haus am See");
    // Index 3 needs at least four items in the combo box.
    f.ComboBox1.SetItemIndex(3);
    f.RadioGroup1.SetItemIndex(1);
}

TEST(About, ShowsTheVersionHistoryOwnedByTheWindowAndChangesNothing) {
    MainWindow w;
    auto& f = w.form();
    SetUserState(f);
    const WindowState before = StateOf(f);
    RECT rectBefore;
    GetWindowRect(w.handle(), &rectBefore);

    BoxWatcher watcher;
    // Posted, not sent, so this call returns before the box's modal loop starts; the click is
    // handled inside PumpUntil, while the watcher is already running.
    PostMessageW(f.Button7.handle(), BM_CLICK, 0, 0);
    // The window's messages keep flowing for up to 20 seconds while the box is open.
    ASSERT_TRUE(w.PumpUntil([&] { return watcher.Done(); }, 20000));
    const auto box = watcher.Wait();
    ASSERT_TRUE(box) << "no About box";
    EXPECT_EQ(box->caption, L"Description");
    EXPECT_EQ(box->text, L"Copyright (c) Brindel Tovik. This program is freeware.\r\n"
                         L"http://www.brindel-tovik.example\r\n"
                         L"\r\n"
                         L"New in version 1.01: Select one word press CTRL+ALT+F12 and this "
                         L"word was translated\r\n"
                         L"New in version 1.02: Spain german added\r\n"
                         L"New in version 1.03: italian german added and chinese german added");
    EXPECT_EQ(box->icon, LoadIconW(nullptr, IDI_INFORMATION));
    ASSERT_EQ(box->buttons.size(), 1u);
    EXPECT_EQ(box->buttons[0], L"OK");
    EXPECT_EQ(box->owner, w.handle());

    // Dismissed: the box is gone and the window is as it was.
    ASSERT_TRUE(
        w.PumpUntil([] { return testsupport::FindMessageBox(GetCurrentProcessId()) == nullptr; }));
    // Lets messages queued by the dismissal be handled before the state is compared.
    w.Pump(100);
    EXPECT_TRUE(StateOf(f) == before);
    RECT rectAfter;
    GetWindowRect(w.handle(), &rectAfter);
    EXPECT_TRUE(EqualRect(&rectBefore, &rectAfter));
    EXPECT_TRUE(IsWindowVisible(w.handle()));
    EXPECT_TRUE(w.navigations.empty());
    EXPECT_FALSE(w.terminated);
    EXPECT_FALSE(f.CoolTrayIcon1.IconVisible());
}

// Runs once for a normal window and once for a maximised one, so restoring from the tray must also
// bring back the zoomed state.
TEST(Tray, MinimisingHidesTheWindowAndAClickBringsItBackAsItWasToTheFront) {
    struct Case {
        const char* what;
        int shownAs;
        bool zoomed;
    } cases[] = {
        {"normal", SW_SHOWNORMAL, false},
        {"maximised", SW_SHOWMAXIMIZED, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        MainWindow w;
        auto& f = w.form();
        auto& tray = f.CoolTrayIcon1;
        ShowWindow(w.handle(), c.shownAs);
        // Gives the show command 100 ms to take effect before the state is recorded.
        w.Pump(100);
        SetUserState(f);
        const WindowState before = StateOf(f);
        // Before minimising, the shell must not hold the icon, so the later check shows that
        // minimising is what added it.
        EXPECT_FALSE(ShellHasIcon(tray.peer().CallbackWindow(), tray.peer().IconId()));

        SendMessageW(w.handle(), WM_SYSCOMMAND, SC_MINIMIZE, 0);
        // The window is hidden rather than iconic; the tray icon takes its place.
        ASSERT_TRUE(w.PumpUntil([&] { return !IsWindowVisible(w.handle()); }));
        EXPECT_TRUE(tray.IconVisible());
        EXPECT_TRUE(ShellHasIcon(tray.peer().CallbackWindow(), tray.peer().IconId()));

        // Another window has the foreground while the main window is away.
        // Another window, to stand in front of the main window.
        testsupport::PlainWindow other(L"Other", 50, 50, 300, 200, true);
        SetForegroundWindow(other.hwnd);
        // With the other window in front, the click must actively raise the main window, not just
        // find it already there.
        ASSERT_TRUE(w.PumpUntil([&] { return GetForegroundWindow() == other.hwnd; }));

        // A left click on the icon, as the shell reports it.
        for (UINT mouse : {WM_LBUTTONDOWN, WM_LBUTTONUP}) {
            // The same down and up pair the shell sends for a left click; SendMessage handles it
            // before returning, so visibility is checked right away, but the foreground change is
            // waited for.
            SendMessageW(tray.peer().CallbackWindow(), tray.peer().CallbackMessage(),
                         tray.peer().IconId(), mouse);
        }
        EXPECT_TRUE(IsWindowVisible(w.handle()));
        EXPECT_FALSE(IsIconic(w.handle()));
        EXPECT_EQ(IsZoomed(w.handle()) != FALSE, c.zoomed);
        EXPECT_TRUE(w.PumpUntil([&] { return GetForegroundWindow() == w.handle(); }));
        EXPECT_TRUE(StateOf(f) == before);
        EXPECT_TRUE(w.navigations.empty());
        // The icon stays.
        EXPECT_TRUE(ShellHasIcon(tray.peer().CallbackWindow(), tray.peer().IconId()));

        // A click while shown, behind another window: to the front again.
        SetForegroundWindow(other.hwnd);
        ASSERT_TRUE(w.PumpUntil([&] { return GetForegroundWindow() == other.hwnd; }));
        for (UINT mouse : {WM_LBUTTONDOWN, WM_LBUTTONUP}) {
            SendMessageW(tray.peer().CallbackWindow(), tray.peer().CallbackMessage(),
                         tray.peer().IconId(), mouse);
        }
        EXPECT_TRUE(w.PumpUntil([&] { return GetForegroundWindow() == w.handle(); }));
        EXPECT_EQ(IsZoomed(w.handle()) != FALSE, c.zoomed);
        EXPECT_FALSE(w.terminated);
    }
}

} // namespace
