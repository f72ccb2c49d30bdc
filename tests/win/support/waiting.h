#pragma once

#include <windows.h>

#include <functional>

namespace testsupport {

// Waits (sleeping between looks) until done() holds or the time is up;
// returns done()'s last answer.
bool WaitFor(const std::function<bool()>& done, DWORD timeoutMs);

} // namespace testsupport
