// Waiting for a condition, bounded in time, on a clock that tests can replace.
#include "forms/bounded_wait.h"

#include <algorithm>

namespace forms {

bool WaitUntil(const std::function<bool()>& done, std::uint32_t boundMs, std::uint32_t stepMs,
               const WaitClock& clock) {
    const std::uint64_t start = clock.nowMs();
    for (;;) {
        if (done()) {
            return true;
        }
        const std::uint64_t elapsed = clock.nowMs() - start;
        if (elapsed >= boundMs) {
            return false;
        }
        const std::uint64_t left = boundMs - elapsed;
        clock.pause(static_cast<std::uint32_t>(std::min<std::uint64_t>(left, stepMs)));
    }
}

} // namespace forms
