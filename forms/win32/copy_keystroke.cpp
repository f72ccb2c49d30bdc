// The copy keystroke sent into the system's input, and the wait before it.
#include "forms/win32/copy_keystroke.h"

#include "forms/bounded_wait.h"
#include "forms/system_wait_clock.h"

#include <windows.h>

namespace forms {
namespace {

constexpr std::uint32_t kLookEveryMs = 5;

bool IsDown(int virtualKey) {
    // The high bit of the state means the key is down at the moment of the call.
    return (GetAsyncKeyState(virtualKey) & 0x8000) != 0;
}

void SendKey(BYTE virtualKey, DWORD flags) {
    // The scan code comes from the virtual key, and the extra information is 0.
    keybd_event(virtualKey, static_cast<BYTE>(MapVirtualKeyA(virtualKey, MAPVK_VK_TO_VSC)), flags,
                0);
}

} // namespace

bool WaitForModifierKeysUp(std::uint32_t boundMs) {
    // Each look checks all five modifier keys, pausing 5 ms between looks, until the bound runs
    // out.
    return WaitUntil(
        [] {
            return !IsDown(VK_SHIFT) && !IsDown(VK_CONTROL) && !IsDown(VK_MENU) &&
                   !IsDown(VK_LWIN) && !IsDown(VK_RWIN);
        },
        boundMs, kLookEveryMs, SleepingSystemClock());
}

void SendCopyKeystroke() {
    // Ctrl goes down before C and up after it, so C arrives while Ctrl is held.
    SendKey(VK_CONTROL, 0);
    SendKey('C', 0);
    SendKey('C', KEYEVENTF_KEYUP);
    SendKey(VK_CONTROL, KEYEVENTF_KEYUP);
}

} // namespace forms
