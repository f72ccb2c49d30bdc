// The tray icon over the shell: minimising to the tray, the clicks, a new
// task bar, the calls to the shell; and the main icon the program carries.
#include "forms/error.h"
#include "forms/main_icon.h"
#include "forms/win32/main_icon_resource.h"
#include "forms/win32/tray_icon_peer.h"
#include "tests/win32/support/plain_window.h"
#include "tests/win32/support/shell_icons.h"
#include "tests/win32/support/test_paths.h"

#include <windows.h>

#include <shellapi.h>

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace {

using testsupport::ShellData;
using testsupport::ShellHasIcon;

using forms::TrayIcon;

void Pump(DWORD ms = 100) {
    const DWORD start = GetTickCount();
    do {
        MSG msg;
        while (PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) {
            TranslateMessage(&msg);
            DispatchMessageW(&msg);
        }
        Sleep(5);
    } while (GetTickCount() - start < ms);
}

// Waits (pumping) up to a second for a condition the window manager settles.
bool Eventually(const std::function<bool()>& condition) {
    for (int i = 0; i < 20; ++i) {
        if (condition())
            return true;
        Pump(50);
    }
    return condition();
}

// What a restarted shell does: it forgets every icon.
void ShellForgets(HWND window, UINT id) {
    NOTIFYICONDATAW data = ShellData(window, id);
    Shell_NotifyIconW(NIM_DELETE, &data);
}

// What a component told the shell, with the results.
struct ShellLog {
    std::vector<forms::TrayShellCall> calls;
    void Watch(TrayIcon& tray) {
        tray.peer().OnShellCall = [this](const forms::TrayShellCall& c) { calls.push_back(c); };
    }
    int Count(DWORD message, BOOL result) const {
        int n = 0;
        for (const auto& call : calls)
            if (call.message == message && call.result == result)
                ++n;
        return n;
    }
    int AddsSucceeded() const { return Count(NIM_ADD, TRUE); }
};

class TrayIconTest : public ::testing::Test {
  protected:
    void SetUp() override {
        ASSERT_NE(window.hwnd, nullptr);
        tray = std::make_unique<TrayIcon>(window.hwnd, forms::TrayIconSettings{icon});
        shell.Watch(*tray);
    }
    void Show(int command = SW_SHOWNORMAL) {
        ShowWindow(window.hwnd, command);
        Pump();
    }
    bool Hidden() const { return !IsWindowVisible(window.hwnd); }
    bool IconInShell() const {
        return ShellHasIcon(tray->peer().CallbackWindow(), tray->peer().IconId());
    }
    void Mouse(UINT message) {
        SendMessageW(tray->peer().CallbackWindow(), tray->peer().CallbackMessage(),
                     tray->peer().IconId(), message);
    }

    HICON icon = LoadIconW(nullptr, IDI_APPLICATION);
    testsupport::PlainWindow window{L"Tray test", 100, 100, 400, 300, false};
    std::unique_ptr<TrayIcon> tray;
    ShellLog shell;
};

TEST_F(TrayIconTest, StartsWithoutIconAndLeavesTheWindowAlone) {
    Show();
    EXPECT_FALSE(Hidden());
    EXPECT_FALSE(tray->IconVisible());
    EXPECT_TRUE(shell.calls.empty());
    EXPECT_FALSE(IconInShell());
}

TEST_F(TrayIconTest, EveryWayOfMinimisingHidesTheWindowAndShowsOneIcon) {
    struct Way {
        const char* what;
        bool shownBefore;
        std::function<void(HWND)> minimise;
    } ways[] = {
        {"ShowWindow SW_MINIMIZE", true, [](HWND h) { ShowWindow(h, SW_MINIMIZE); }},
        {"system menu", true, [](HWND h) { SendMessageW(h, WM_SYSCOMMAND, SC_MINIMIZE, 0); }},
        {"start shown minimised", false, [](HWND h) { ShowWindow(h, SW_SHOWMINNOACTIVE); }},
    };
    for (const Way& way : ways) {
        SCOPED_TRACE(way.what);
        testsupport::PlainWindow w{L"Tray test", 100, 100, 400, 300, false};
        ShellLog log; // outlives the component, which reports its last call on destruction
        TrayIcon t(w.hwnd, forms::TrayIconSettings{icon});
        log.Watch(t);
        if (way.shownBefore)
            ShowWindow(w.hwnd, SW_SHOWNORMAL);
        Pump();
        way.minimise(w.hwnd);
        Pump();
        EXPECT_FALSE(IsWindowVisible(w.hwnd));
        EXPECT_TRUE(t.IconVisible());
        EXPECT_EQ(log.AddsSucceeded(), 1);
        // The version under which the shell reports keyboard choices.
        EXPECT_EQ(log.Count(NIM_SETVERSION, TRUE), 1);
        EXPECT_TRUE(ShellHasIcon(t.peer().CallbackWindow(), t.peer().IconId()));

        // Back and minimised again: hidden again, still the one icon.
        t.RestoreFromTray();
        Pump();
        EXPECT_TRUE(IsWindowVisible(w.hwnd));
        way.minimise(w.hwnd);
        Pump();
        EXPECT_FALSE(IsWindowVisible(w.hwnd));
        EXPECT_EQ(log.calls.size(), 2u); // the one add, with its version
        EXPECT_TRUE(ShellHasIcon(t.peer().CallbackWindow(), t.peer().IconId()));
    }
}

TEST_F(TrayIconTest, ClickRuleOverTheShellsCallbackMessages) {
    struct Case {
        const char* what;
        std::vector<UINT> messages;
        int clicks;
    } cases[] = {
        {"single click", {WM_LBUTTONDOWN, WM_LBUTTONUP}, 1},
        {"press, released away from the icon", {WM_LBUTTONDOWN, WM_MOUSEMOVE}, 0},
        {"double click", {WM_LBUTTONDOWN, WM_LBUTTONUP, WM_LBUTTONDBLCLK, WM_LBUTTONUP}, 1},
        {"right click", {WM_RBUTTONDOWN, WM_RBUTTONUP, WM_RBUTTONDBLCLK, WM_RBUTTONUP}, 0},
        {"middle click", {WM_MBUTTONDOWN, WM_MBUTTONUP, WM_MBUTTONDBLCLK, WM_MBUTTONUP}, 0},
        {"release without press", {WM_MOUSEMOVE, WM_LBUTTONUP}, 0},
        // The keyboard in the notification area (Win+B, the arrow keys): Space
        // or Enter chooses the icon, the context-menu key asks for a menu.
        {"chosen with Space or Enter", {NIN_KEYSELECT}, 1},
        {"Enter, which may be reported twice", {NIN_KEYSELECT, NIN_KEYSELECT}, 2},
        {"context-menu key", {WM_CONTEXTMENU}, 0},
        // Sent with a left click's release as well: the release already counts.
        {"selected with the mouse", {WM_LBUTTONDOWN, WM_LBUTTONUP, NIN_SELECT}, 1},
    };
    // The shell reports a double click as WM_LBUTTONDBLCLK only to a window
    // whose class asks for double clicks.
    EXPECT_TRUE(GetClassLongPtrW(tray->peer().CallbackWindow(), GCL_STYLE) & CS_DBLCLKS);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        tray = std::make_unique<TrayIcon>(window.hwnd, forms::TrayIconSettings{icon});
        ShellLog log;
        log.Watch(*tray);
        int clicks = 0;
        tray->OnClick = [&] { ++clicks; };
        for (UINT m : c.messages)
            Mouse(m);
        EXPECT_EQ(clicks, c.clicks);
        EXPECT_TRUE(log.calls.empty()); // no icon change
    }
}

TEST_F(TrayIconTest, RestoreFromTrayBringsTheWindowBackInItsStateAndToTheFront) {
    struct Case {
        const char* what;
        int shownAs;
        bool minimise;
        bool zoomedAfter;
    } cases[] = {
        {"normal, from the tray", SW_SHOWNORMAL, true, false},
        {"maximised, from the tray", SW_SHOWMAXIMIZED, true, true},
        {"maximised and shown", SW_SHOWMAXIMIZED, false, true},
        {"normal and shown behind another window", SW_SHOWNORMAL, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        testsupport::PlainWindow w{L"Tray test", 100, 100, 400, 300, false};
        ShellLog log; // outlives the component, which reports its last call on destruction
        TrayIcon t(w.hwnd, forms::TrayIconSettings{icon});
        log.Watch(t);
        ShowWindow(w.hwnd, c.shownAs);
        Pump();
        testsupport::PlainWindow other{L"Tray test", 100, 100, 400, 300, false};
        ShowWindow(other.hwnd, SW_SHOWNORMAL);
        SetForegroundWindow(other.hwnd);
        Pump();
        if (c.minimise) {
            ShowWindow(w.hwnd, SW_MINIMIZE);
            Pump();
            ASSERT_FALSE(IsWindowVisible(w.hwnd));
        }
        ASSERT_TRUE(Eventually([&] { return GetForegroundWindow() != w.hwnd; }));

        t.RestoreFromTray();
        EXPECT_TRUE(IsWindowVisible(w.hwnd));
        EXPECT_FALSE(IsIconic(w.hwnd));
        EXPECT_EQ(IsZoomed(w.hwnd) != FALSE, c.zoomedAfter);
        EXPECT_TRUE(Eventually([&] { return GetForegroundWindow() == w.hwnd; }));
        // The icon stays where it was.
        EXPECT_EQ(log.Count(NIM_DELETE, TRUE) + log.Count(NIM_DELETE, FALSE), 0);
        EXPECT_EQ(ShellHasIcon(t.peer().CallbackWindow(), t.peer().IconId()), c.minimise);
    }
}

TEST_F(TrayIconTest, NewTaskBarGetsTheIconAgainWhenItCountsAsShown) {
    const UINT taskbarCreated = RegisterWindowMessageW(L"TaskbarCreated");
    ASSERT_EQ(tray->peer().TaskbarCreatedMessage(), taskbarCreated);
    Show();
    // Not shown yet: a new task bar gets nothing.
    SendMessageW(tray->peer().CallbackWindow(), taskbarCreated, 0, 0);
    EXPECT_TRUE(shell.calls.empty());

    ShowWindow(window.hwnd, SW_MINIMIZE);
    Pump();
    ASSERT_TRUE(IconInShell());
    ShellForgets(tray->peer().CallbackWindow(), tray->peer().IconId());
    ASSERT_FALSE(IconInShell());
    // The shell broadcasts the message to every top-level window.
    DWORD_PTR result = 0;
    SendMessageTimeoutW(HWND_BROADCAST, taskbarCreated, 0, 0, SMTO_ABORTIFHUNG, 2000, &result);
    Pump();
    EXPECT_EQ(shell.AddsSucceeded(), 2);
    EXPECT_EQ(shell.Count(NIM_SETVERSION, TRUE), 2); // a new icon has no version yet
    EXPECT_TRUE(IconInShell());
}

TEST_F(TrayIconTest, FailedAddStillHidesTheWindowAndCountsTheIconAsShown) {
    Show();
    // The shell refuses a second icon of the same window and id.
    NOTIFYICONDATAW data = ShellData(tray->peer().CallbackWindow(), tray->peer().IconId());
    ASSERT_TRUE(Shell_NotifyIconW(NIM_ADD, &data));
    ShowWindow(window.hwnd, SW_MINIMIZE);
    Pump();
    EXPECT_TRUE(Hidden());
    EXPECT_TRUE(tray->IconVisible());
    ASSERT_EQ(shell.Count(NIM_ADD, FALSE), 1);

    ShellForgets(tray->peer().CallbackWindow(), tray->peer().IconId());
    SendMessageW(tray->peer().CallbackWindow(), tray->peer().TaskbarCreatedMessage(), 0, 0);
    EXPECT_EQ(shell.AddsSucceeded(), 1);
    EXPECT_TRUE(IconInShell());
}

TEST_F(TrayIconTest, DestructionRemovesTheIconAndStopsWatchingTheWindow) {
    Show();
    ShowWindow(window.hwnd, SW_MINIMIZE);
    Pump();
    const HWND callbackWindow = tray->peer().CallbackWindow();
    const UINT id = tray->peer().IconId();
    ASSERT_TRUE(ShellHasIcon(callbackWindow, id));
    shell.calls.clear();
    tray.reset();
    // The shell forgets the icons of a window that is gone by itself, so
    // the call is what shows the removal.
    ASSERT_EQ(shell.calls.size(), 1u);
    EXPECT_EQ(shell.calls[0].message, static_cast<DWORD>(NIM_DELETE));
    EXPECT_TRUE(shell.calls[0].result);
    EXPECT_FALSE(ShellHasIcon(callbackWindow, id));
    EXPECT_FALSE(IsWindow(callbackWindow));

    // Minimising no longer sends the window anywhere.
    ShowWindow(window.hwnd, SW_RESTORE);
    Pump();
    ShowWindow(window.hwnd, SW_MINIMIZE);
    Pump();
    EXPECT_TRUE(IsWindowVisible(window.hwnd));
    EXPECT_TRUE(IsIconic(window.hwnd));
}

TEST(MainIcon, TranslatorCarriesOne40By40PictureIn256Colours) {
    const std::wstring exe = testsupport::ExeDir() + L"Translator.exe";
    HMODULE module = LoadLibraryExW(exe.c_str(), nullptr, LOAD_LIBRARY_AS_DATAFILE);
    ASSERT_NE(module, nullptr);

    // The icon group: one image, 40 x 40, 8 bits a pixel (256 colours).
    HRSRC group = FindResourceW(module, forms::kMainIconResource, MAKEINTRESOURCEW(14));
    ASSERT_NE(group, nullptr);
    const auto* dir = static_cast<const BYTE*>(LockResource(LoadResource(module, group)));
    ASSERT_NE(dir, nullptr);
    const WORD count = *reinterpret_cast<const WORD*>(dir + 4);
    ASSERT_EQ(count, 1);
    const BYTE* entry = dir + 6; // width, height, colours, reserved, planes, bits, ...
    EXPECT_EQ(entry[0], 40);
    EXPECT_EQ(entry[1], 40);
    EXPECT_EQ(*reinterpret_cast<const WORD*>(entry + 6), 8);

    const forms::UniqueIcon icon = forms::LoadMainIcon(module);
    ICONINFO info{};
    ASSERT_TRUE(GetIconInfo(icon.get(), &info));
    BITMAP bitmap{};
    GetObjectW(info.hbmColor, sizeof bitmap, &bitmap);
    EXPECT_EQ(bitmap.bmWidth, forms::kMainIconSize);
    EXPECT_EQ(bitmap.bmHeight, forms::kMainIconSize);
    DeleteObject(info.hbmColor);
    DeleteObject(info.hbmMask);
    FreeLibrary(module);
}

} // namespace
