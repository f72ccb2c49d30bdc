// The system's clock for the bounded waits.
#pragma once

#include "forms/bounded_wait.h"

#include <cstdint>

namespace forms {

// The system's tick count in milliseconds.
std::uint64_t SystemNowMs();

// The system's clock, pausing by sleeping the thread.
WaitClock SleepingSystemClock();

} // namespace forms
