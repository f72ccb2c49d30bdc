// The system's clock for the bounded waits.
#include "forms/system_wait_clock.h"

#include <windows.h>

namespace forms {

std::uint64_t SystemNowMs() {
    return GetTickCount64();
}

WaitClock SleepingSystemClock() {
    return {&SystemNowMs, [](std::uint32_t ms) { Sleep(ms); }};
}

} // namespace forms
