#include "tests/win32/support/message_pump.h"

namespace testsupport {

bool PumpMessagesUntil(const std::function<bool()>& done, DWORD timeoutMs) {
    // done() may turn true without a message (another thread's work), so the
    // wait for messages is cut into short slices.
    constexpr DWORD kSliceMs = 10;
    const ULONGLONG deadline = GetTickCount64() + timeoutMs;
    for (;;) {
        MSG msg;
        while (PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) {
            TranslateMessage(&msg);
            DispatchMessageW(&msg);
        }
        if (done()) {
            return true;
        }
        const ULONGLONG now = GetTickCount64();
        if (now >= deadline) {
            return false;
        }
        const DWORD left = static_cast<DWORD>(deadline - now);
        MsgWaitForMultipleObjectsEx(0, nullptr, left < kSliceMs ? left : kSliceMs, QS_ALLINPUT,
                                    MWMO_INPUTAVAILABLE);
    }
}

} // namespace testsupport
