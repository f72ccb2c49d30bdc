// What the Win32 radio group has beyond the neutral one, for tests.
#pragma once

#include "forms/radio_group.h"

#include <windows.h>

namespace forms {

// The standard group box that draws the group's frame and caption, under
// its items, as a dialog has it.
HWND GroupBoxOf(const TRadioGroup& group);

} // namespace forms
