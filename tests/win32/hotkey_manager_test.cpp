// The hotkey manager: registration for its hidden window, the event for a
// pressed combination, and giving the combination up on destruction.

#include "forms/error.h"
#include "hotkey/hotkey_manager.h"
#include "hotkey/win32/hotkey_window.h"
#include "tests/win32/support/box_watcher.h"
#include "tests/win32/support/child_process.h"
#include "tests/win32/support/hotkey_road.h"
#include "tests/win32/support/test_paths.h"

#include <gtest/gtest.h>

#include <windows.h>

#include <functional>
#include <stdexcept>
#include <vector>

namespace {

// Ctrl+Shift+F9: a combination nothing else on the test display uses.
constexpr HotKey kHotKey = 0x4000 + 0x2000 + 0x78;
// The same combination as kHotKey, in the modifier flags and virtual key that the other process
// and the WM_HOTKEY messages below use.
constexpr UINT kModifiers = MOD_CONTROL | MOD_SHIFT;
constexpr UINT kVirtualKey = 0x78;

// Exit code of a registration of the combination by another process: 0 when
// it was free, 1409 when someone holds it.
std::optional<DWORD> RegisterFromOtherProcess(UINT modifiers, UINT virtualKey) {
    // Runs a helper executable from the test program's own folder, with the modifiers and key as
    // decimal arguments, and returns its exit code. A separate process is needed because the tests
    // check that the combination is held against other processes.
    return testsupport::RunProcess(L"\"" + testsupport::ExeDir() + L"hotkey_try_register.exe\" " +
                                   std::to_wstring(modifiers) + L" " + std::to_wstring(virtualKey));
}

// The window the system reports the manager's presses to.
HWND WindowOf(THotKeyManager& manager) {
    // The tests send WM_HOTKEY straight to this window to stand in for a press without touching
    // the keyboard.
    return hotkey::HotKeyWindowOf(manager.system());
}

// One raised event as the handler received it: the combination and the index passed with it.
struct Press {
    HotKey hotKey;
    std::uint16_t index;
};

// Pumps this thread's messages until done() holds or timeoutMs has passed. The unsigned
// subtraction keeps the elapsed time right across a GetTickCount wrap. The handlers run on this
// thread during dispatch, so nothing is raised while the test is not pumping.
void PumpMessagesUntil(const std::function<bool()>& done, DWORD timeoutMs) {
    const DWORD start = GetTickCount();
    while (!done() && GetTickCount() - start < timeoutMs) {
        // Waits up to 20 ms or until input arrives, so the loop does not spin. done() is checked
        // only once per round, so the wait can overrun timeoutMs by about that much.
        MsgWaitForMultipleObjects(0, nullptr, FALSE, 20, QS_ALLINPUT);
        MSG message;
        while (PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE)) {
            TranslateMessage(&message);
            DispatchMessageW(&message);
        }
    }
}

// Another process first proves the combination free, so a later 1409 can only come from this
// manager. Leaving the inner block destroys the manager, which must give up both of its
// combinations.
TEST(HotKeyManager, RegistrationHoldsTheCombinationUntilDestroyed) {
    ASSERT_EQ(RegisterFromOtherProcess(kModifiers, kVirtualKey), std::optional<DWORD>(0));
    {
        THotKeyManager manager;
        const std::uint16_t first = manager.RegisterGlobalHotKey(kHotKey);
        EXPECT_NE(first, 0);
        // Alt+Shift+F8, the combination the other process is asked about below as MOD_ALT |
        // MOD_SHIFT with 0x77.
        const std::uint16_t second = manager.RegisterGlobalHotKey(0x8000 + 0x2000 + 0x77);
        EXPECT_NE(second, 0);
        EXPECT_NE(second, first);
        EXPECT_EQ(RegisterFromOtherProcess(kModifiers, kVirtualKey), std::optional<DWORD>(1409));
        EXPECT_EQ(RegisterFromOtherProcess(MOD_ALT | MOD_SHIFT, 0x77), std::optional<DWORD>(1409));
    }
    EXPECT_EQ(RegisterFromOtherProcess(kModifiers, kVirtualKey), std::optional<DWORD>(0));
    EXPECT_EQ(RegisterFromOtherProcess(MOD_ALT | MOD_SHIFT, 0x77), std::optional<DWORD>(0));
}

// A second manager that asks for a combination already held gets 0 and keeps no record of it, so a
// message naming that combination raises nothing on it.
TEST(HotKeyManager, RefusedRegistrationGivesZeroAndRecordsNothing) {
    THotKeyManager holder;
    ASSERT_NE(holder.RegisterGlobalHotKey(kHotKey), 0);
    THotKeyManager second;
    EXPECT_EQ(second.RegisterGlobalHotKey(kHotKey), 0);
    std::vector<Press> presses;
    second.OnHotKeyPressed = [&](HotKey hotKey, std::uint16_t index) {
        presses.push_back({hotKey, index});
    };
    // SendMessageW runs the window procedure before it returns, so the handler has already run, or
    // not, by the time presses is checked. The wParam of 1 is arbitrary.
    SendMessageW(WindowOf(second), WM_HOTKEY, 1, MAKELPARAM(kModifiers, kVirtualKey));
    EXPECT_TRUE(presses.empty());
    // The holder is unaffected and still raises its event.
    int held = 0;
    holder.OnHotKeyPressed = [&](HotKey, std::uint16_t) { ++held; };
    SendMessageW(WindowOf(holder), WM_HOTKEY, 1, MAKELPARAM(kModifiers, kVirtualKey));
    EXPECT_EQ(held, 1);
}

// The keystroke comes from a child process, so it goes through the system's own hotkey path rather
// than a sent message.
TEST(HotKeyManager, PressedCombinationRaisesTheEvent) {
    THotKeyManager manager;
    const std::uint16_t id = manager.RegisterGlobalHotKey(kHotKey);
    ASSERT_NE(id, 0);
    std::vector<Press> presses;
    manager.OnHotKeyPressed = [&](HotKey hotKey, std::uint16_t index) {
        presses.push_back({hotKey, index});
    };
    testsupport::ChildProcess presser(
        testsupport::PressKeysCommand({VK_CONTROL, VK_SHIFT, static_cast<BYTE>(kVirtualKey)}));
    ASSERT_TRUE(presser.Started());
    // Waits for the first press. The two later waits let the child finish and give any late key
    // events time to be dispatched, so a second event from a repeat or a key release would show in
    // the size check.
    PumpMessagesUntil([&] { return !presses.empty(); }, 10000);
    // Let the rest of the key events arrive: they must raise nothing more.
    PumpMessagesUntil([&] { return presser.ExitCode().has_value(); }, 10000);
    PumpMessagesUntil([] { return false; }, 300);
    ASSERT_EQ(presses.size(), 1u);
    EXPECT_EQ(presses[0].hotKey, kHotKey);
    EXPECT_EQ(presses[0].index, id);
}

// Each entry differs from the registered combination in one modifier or in the key, so any loose
// matching would record a press.
TEST(HotKeyManager, OnlyARegisteredValueRaisesTheEvent) {
    THotKeyManager manager;
    const std::uint16_t id = manager.RegisterGlobalHotKey(kHotKey);
    ASSERT_NE(id, 0);
    std::vector<Press> presses;
    manager.OnHotKeyPressed = [&](HotKey hotKey, std::uint16_t index) {
        presses.push_back({hotKey, index});
    };
    const struct {
        UINT modifiers;
        UINT virtualKey;
    } unlisted[] = {
        {MOD_CONTROL, kVirtualKey},
        {MOD_SHIFT, kVirtualKey},
        {MOD_CONTROL | MOD_SHIFT | MOD_ALT, kVirtualKey},
        {MOD_CONTROL | MOD_SHIFT | MOD_WIN, kVirtualKey},
        {kModifiers, 0x77},
        {0, kVirtualKey},
    };
    for (const auto& u : unlisted) {
        SendMessageW(WindowOf(manager), WM_HOTKEY, 1, MAKELPARAM(u.modifiers, u.virtualKey));
    }
    EXPECT_TRUE(presses.empty());
    // The index is the combination's registration id, whatever id the
    // message carries; flags beyond the four modifiers are ignored.
    SendMessageW(WindowOf(manager), WM_HOTKEY, 0x12345,
                 MAKELPARAM(kModifiers | 0x4000, kVirtualKey));
    ASSERT_EQ(presses.size(), 1u);
    EXPECT_EQ(presses[0].hotKey, kHotKey);
    EXPECT_EQ(presses[0].index, id);
}

// A handler that throws must not stop the queue. The error is shown in a box, and the remaining
// messages still reach the handler in their posted order.
TEST(HotKeyManager, AnErrorEscapingAHandlerIsShownAndLaterPressesAreStillRaisedInOrder) {
    THotKeyManager manager;
    const std::uint16_t first = manager.RegisterGlobalHotKey(kHotKey);
    const std::uint16_t second = manager.RegisterGlobalHotKey(0x8000 + 0x2000 + 0x77);
    ASSERT_NE(first, 0);
    ASSERT_NE(second, 0);
    std::vector<std::uint16_t> raised;
    manager.OnHotKeyPressed = [&](HotKey, std::uint16_t index) {
        raised.push_back(index);
        if (raised.size() == 1) {
            throw forms::Error(L"The first press failed");
        }
    };
    // Three presses wait in the queue before the first is raised.
    const HWND window = WindowOf(manager);
    // PostMessageW only queues. Nothing is raised until PumpMessagesUntil dispatches, so all three
    // messages are waiting when the first one throws.
    PostMessageW(window, WM_HOTKEY, first, MAKELPARAM(kModifiers, kVirtualKey));
    PostMessageW(window, WM_HOTKEY, second, MAKELPARAM(MOD_ALT | MOD_SHIFT, 0x77));
    PostMessageW(window, WM_HOTKEY, first, MAKELPARAM(kModifiers, kVirtualKey));
    testsupport::BoxWatcher watcher;
    // The pump stops only once the watcher reports the box and all three presses have been raised.
    PumpMessagesUntil([&] { return watcher.Done() && raised.size() == 3; }, 10000);
    const auto box = watcher.Wait();
    ASSERT_TRUE(box.has_value()) << "no error box";
    // The thrown text has no final period; the box shows it with one added.
    EXPECT_EQ(box->text, L"The first press failed.");
    EXPECT_EQ(raised, (std::vector<std::uint16_t>{first, second, first}));
    // Nothing more is raised after the queue has run out.
    PumpMessagesUntil([] { return false; }, 200);
    EXPECT_EQ(raised.size(), 3u);
}

// Both values of localized must give the same result. "ctrl + alt + t", with blanks and lower
// case, parses to 0x4000 + 0x8000 + 0x54. A name that is not a key, such as "Foo", makes the whole
// text parse to 0.
TEST(HotKeyManager, ParsesWithTheActiveLayout) {
    THotKeyManager manager;
    for (bool localized : {true, false}) {
        EXPECT_EQ(manager.ParseHotKeyText("ctrl + alt + t", localized), 0x4000u + 0x8000 + 0x54);
        EXPECT_EQ(manager.ParseHotKeyText("Ctrl+Foo", localized), 0u);
    }
}

} // namespace
