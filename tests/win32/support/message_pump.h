#pragma once

#include <windows.h>

#include <functional>

namespace testsupport {

// Dispatches this thread's messages until done() returns true or timeoutMs
// has passed; sleeps between looks. Returns done()'s last answer.
bool PumpMessagesUntil(const std::function<bool()>& done, DWORD timeoutMs);

} // namespace testsupport
