// Waiting for a condition while GLib's main context runs.
#pragma once

#include <chrono>
#include <functional>

namespace testsupport {

// Runs the default main context until the condition holds or the time is
// up; the condition's last value.
bool WaitUntil(const std::function<bool()>& condition,
               std::chrono::milliseconds limit = std::chrono::seconds(10));

// Runs the default main context for a while, for what must NOT happen.
void RunFor(std::chrono::milliseconds time);

} // namespace testsupport
