// A hotkey as the trigger text desktops' global-shortcut services take (pure).
#pragma once

#include "hotkey/hotkey_value.h"

#include <string>

namespace hotkey {

// The hotkey as a shortcut trigger: the modifiers CTRL, ALT, SHIFT and LOGO
// (the Win key), in that order, then the key's XKB keysym name, joined by "+",
// e.g. "CTRL+SHIFT+y" or "LOGO+F12". Letters are the lower-case keysyms, as
// keyboards give them unshifted. Empty for no hotkey and for a key without a
// keysym.
std::string ShortcutTriggerOf(HotKey value);

} // namespace hotkey
