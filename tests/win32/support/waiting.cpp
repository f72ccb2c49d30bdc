// Bounded waits of the tests.
#include "tests/win32/support/waiting.h"

namespace testsupport {

bool WaitFor(const std::function<bool()>& done, DWORD timeoutMs) {
    // The 64-bit tick count does not wrap, so the deadline compares directly.
    const ULONGLONG deadline = GetTickCount64() + timeoutMs;
    while (!done()) {
        // done() is asked before the clock, so a condition that holds at the deadline still wins;
        // a timeout of 0 looks once.
        if (GetTickCount64() >= deadline) {
            return false;
        }
        Sleep(10);
    }
    return true;
}

bool HoldsTheForeground(HWND window, const std::function<void()>& pump, DWORD timeoutMs) {
    constexpr ULONGLONG kSettledMs = 300;
    ULONGLONG inFrontSince = 0;
    return WaitFor(
        [&] {
            if (pump) {
                pump();
            }
            if (GetForegroundWindow() != window) {
                inFrontSince = 0;
                return false;
            }
            const ULONGLONG now = GetTickCount64();
            // Zero means "not in front"; losing the foreground resets it, so the 300 ms must be
            // unbroken.
            if (inFrontSince == 0) {
                inFrontSince = now;
            }
            return now - inFrontSince >= kSettledMs;
        },
        timeoutMs);
}

} // namespace testsupport
