// Waiting for a condition, bounded in time, on a clock that tests can replace.
#pragma once

#include <cstdint>
#include <functional>

namespace forms {

// The clock and the pause a bounded wait runs on; the program gives the
// system's, tests give their own.
struct WaitClock {
    std::function<std::uint64_t()> nowMs;
    // Pauses for up to the given milliseconds (it may come back earlier).
    std::function<void(std::uint32_t ms)> pause;
};

// Asks done() until it holds or boundMs have passed since the call, pausing
// at most stepMs between two asks (never past the bound). done() is asked
// once more at the bound. Returns done()'s last answer.
bool WaitUntil(const std::function<bool()>& done, std::uint32_t boundMs, std::uint32_t stepMs,
               const WaitClock& clock);

} // namespace forms
