// Bounded waits of the tests.
#pragma once

#include <windows.h>

#include <functional>

namespace testsupport {

// Waits (sleeping between looks) until done() holds or the time is up;
// returns done()'s last answer.
bool WaitFor(const std::function<bool()>& done, DWORD timeoutMs);

// Waits until the window has held the foreground for a moment (300 ms):
// under Wine the window manager's answers to earlier activations of other
// windows may still arrive and take the foreground away. A window of this
// process handles those answers only while its messages flow, so a test with
// one passes pump, which the wait calls between its looks.
bool HoldsTheForeground(HWND window, const std::function<void()>& pump = {},
                        DWORD timeoutMs = 10000);

} // namespace testsupport
