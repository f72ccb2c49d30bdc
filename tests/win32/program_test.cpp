// Translator.exe as a process of its own: the ways of closing it and the
// show state it was started with.
#include "tests/win32/support/child_process.h"
#include "tests/win32/support/hotkey_probe.h"
#include "tests/win32/support/keyboard.h"
#include "tests/win32/support/program_process.h"
#include "tests/win32/support/shell_icons.h"
#include "tests/win32/support/test_paths.h"
#include "tests/win32/support/waiting.h"

#include <windows.h>

#include <shellapi.h>

#include <gtest/gtest.h>

#include <functional>
#include <optional>
#include <string>

namespace {

using testsupport::ProgramProcess;
using testsupport::WaitFor;

// The combination of the hotkey file below, as the system knows it.
constexpr UINT kModifiers = MOD_CONTROL | MOD_SHIFT;
constexpr UINT kKey = VK_F9;
constexpr char kHotKeyText[] = "Ctrl+Shift+F9\r\n";

// What another program gets when it asks for the combination: 0 when it is
// free, 1409 while somebody holds it.
std::optional<DWORD> TryRegister() {
    return testsupport::TryRegisterElsewhere(kModifiers, kKey);
}

// A copy of the program in a folder of its own, with a hotkey file or none.
std::wstring InstallProgram(const std::wstring& name, const char* hotKeyText) {
    const std::wstring dir = testsupport::FreshTempDir(name);
    if (hotKeyText) {
        EXPECT_TRUE(testsupport::WriteFileBytes(dir + L"hotkey.txt", hotKeyText));
    }
    return testsupport::CopyTranslatorTo(dir);
}

// How the program's tray icon is known to the shell: its window's class, the
// icon's id and the message the shell sends about the mouse.
constexpr wchar_t kTrayWindowClass[] = L"TranslatorTrayIconWindow";
constexpr UINT kTrayIconId = 1;
constexpr UINT kTrayMessage = WM_APP + 1;

// Whether the shell holds the program's tray icon: it modifies only icons it has.
bool TrayIconShown(DWORD processId) {
    const HWND callback = testsupport::FindTopWindow(processId, kTrayWindowClass);
    if (!callback) {
        return false;
    }
    return testsupport::ShellHasIcon(callback, kTrayIconId);
}

bool BringToForeground(HWND window) {
    SetForegroundWindow(window);
    return WaitFor([&] { return GetForegroundWindow() == window; }, 3000);
}

TEST(Closing, EveryWayEndsTheProgramWithZeroAndFreesTheHotkey) {
    struct Way {
        const char* what;
        std::function<void(HWND)> close;
    } ways[] = {
        {"Close button",
         [](HWND w) {
             const HWND button = testsupport::FindChildByText(w, L"&Close");
             ASSERT_NE(button, nullptr);
             PostMessageW(button, BM_CLICK, 0, 0);
         }},
        {"Alt+C",
         [](HWND w) {
             ASSERT_TRUE(BringToForeground(w));
             testsupport::PressChord({VK_MENU, 'C'});
         }},
        {"close box", [](HWND w) { PostMessageW(w, WM_SYSCOMMAND, SC_CLOSE, 0); }},
        {"Alt+F4",
         [](HWND w) {
             ASSERT_TRUE(BringToForeground(w));
             testsupport::PressChord({VK_MENU, VK_F4});
         }},
        {"WM_CLOSE", [](HWND w) { PostMessageW(w, WM_CLOSE, 0, 0); }},
    };
    ASSERT_EQ(TryRegister(), 0u) << "the combination is not free before the test";
    int n = 0;
    for (const Way& way : ways) {
        SCOPED_TRACE(way.what);
        ProgramProcess program(InstallProgram(L"closing-" + std::to_wstring(n++), kHotKeyText));
        ASSERT_TRUE(program.Started());
        const HWND window = program.WaitForWindow(L"TForm1");
        ASSERT_NE(window, nullptr);
        ASSERT_TRUE(WaitFor([&] { return IsWindowVisible(window) != FALSE; }, 10000));
        EXPECT_EQ(TryRegister(), static_cast<DWORD>(ERROR_HOTKEY_ALREADY_REGISTERED));

        way.close(window);
        EXPECT_EQ(program.WaitForExit(10000), 0u);
        EXPECT_EQ(TryRegister(), 0u);
    }
}

TEST(StartState, TheWindowIsShownAsTheProcessWasStarted) {
    struct Case {
        const char* what;
        std::optional<WORD> showWindow;
        bool inTray; // else visible
        bool zoomed;
    } cases[] = {
        {"no show command", std::nullopt, false, false},
        {"minimised without activation", SW_SHOWMINNOACTIVE, true, false},
        {"maximised", SW_SHOWMAXIMIZED, false, true},
    };
    int n = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ProgramProcess program(InstallProgram(L"start-" + std::to_wstring(n++), nullptr),
                               c.showWindow);
        ASSERT_TRUE(program.Started());
        const HWND window = program.WaitForWindow(L"TForm1");
        ASSERT_NE(window, nullptr);
        if (c.inTray) {
            // The icon comes after the window has been hidden.
            ASSERT_TRUE(WaitFor([&] { return TrayIconShown(program.Id()); }, 10000));
            EXPECT_FALSE(IsWindowVisible(window));
            Sleep(300);
            EXPECT_FALSE(IsWindowVisible(window));

            // A click on the icon brings it back.
            const HWND callback = testsupport::FindTopWindow(program.Id(), kTrayWindowClass);
            for (UINT mouse : {WM_LBUTTONDOWN, WM_LBUTTONUP}) {
                SendMessageW(callback, kTrayMessage, kTrayIconId, mouse);
            }
            EXPECT_TRUE(WaitFor([&] { return IsWindowVisible(window) != FALSE; }, 10000));
            EXPECT_FALSE(IsIconic(window));
        } else {
            ASSERT_TRUE(WaitFor([&] { return IsWindowVisible(window) != FALSE; }, 10000));
            Sleep(300);
            EXPECT_TRUE(IsWindowVisible(window));
            EXPECT_FALSE(IsIconic(window));
            EXPECT_FALSE(TrayIconShown(program.Id()));
        }
        EXPECT_EQ(IsZoomed(window) != FALSE, c.zoomed);

        PostMessageW(window, WM_CLOSE, 0, 0);
        EXPECT_EQ(program.WaitForExit(10000), 0u);
    }
}

} // namespace
