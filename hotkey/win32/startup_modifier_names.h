// The layout's names of the modifier keys, taken once at start-up.
#pragma once

#include "hotkey/keyboard_layout.h"

namespace hotkey {

// The layout's names of Shift, Ctrl and Alt as the active keyboard layout
// gave them when the program started, before any window existed. They stay
// the same for the whole run.
const LayoutModifierNames& StartupModifierNames();

} // namespace hotkey
