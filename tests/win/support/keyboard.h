#pragma once

#include <windows.h>

#include <initializer_list>

namespace testsupport {

// Presses the keys in order and releases them in reverse order, through
// the system's input, as a user at the keyboard would.
void PressChord(std::initializer_list<WORD> keys);

} // namespace testsupport
