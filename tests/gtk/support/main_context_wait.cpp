// Waiting for a condition while GLib's main context runs.
#include "tests/gtk/support/main_context_wait.h"

#include <glib.h>

namespace testsupport {

// At the deadline the condition is checked once more and that value returned. When an iteration
// dispatches nothing, it sleeps 5 ms rather than spin.
bool WaitUntil(const std::function<bool()>& condition, std::chrono::milliseconds limit) {
    const auto end = std::chrono::steady_clock::now() + limit;
    while (!condition()) {
        if (std::chrono::steady_clock::now() > end) {
            return condition();
        }
        if (!g_main_context_iteration(nullptr, FALSE)) {
            g_usleep(5000);
        }
    }
    return true;
}

void RunFor(std::chrono::milliseconds time) {
    // The condition never holds, so this runs the whole time.
    WaitUntil([] { return false; }, time);
}

} // namespace testsupport
