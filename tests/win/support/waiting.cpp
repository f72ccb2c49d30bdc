/*
 * WaitFor polls done() every 10 ms until it holds or timeoutMs has passed since the call.
 */
#include "tests/win/support/waiting.h"

namespace testsupport {

bool WaitFor(const std::function<bool()>& done, DWORD timeoutMs) {
    const ULONGLONG deadline = GetTickCount64() + timeoutMs;
    while (!done()) {
        if (GetTickCount64() >= deadline) {
            return false;
        }
        Sleep(10);
    }
    return true;
}

} // namespace testsupport
