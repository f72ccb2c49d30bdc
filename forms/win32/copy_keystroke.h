// The copy keystroke sent into the system's input, and the wait before it.
#pragma once

#include <cstdint>

namespace forms {

// Waits, pausing a few milliseconds between looks, until Shift, Ctrl, Alt
// and both Win keys are all up, or boundMs have passed. True when they are up.
bool WaitForModifierKeysUp(std::uint32_t boundMs);

// Puts Ctrl+C into the system's input: Ctrl down, C down, C up, Ctrl up,
// each with its scan code in the thread's keyboard layout.
void SendCopyKeystroke();

} // namespace forms
