// The user's keyboard and mouse, through the system's input.
#pragma once

#include <windows.h>

#include <initializer_list>
#include <vector>

namespace testsupport {

// Presses the keys in order and releases them in reverse order, through
// the system's input, as a user at the keyboard would.
void PressChord(const std::vector<WORD>& keys);
void PressChord(std::initializer_list<WORD> keys);

// Clicks the left mouse button in the middle of the window, through the
// system's input.
void ClickAt(HWND window);

} // namespace testsupport
