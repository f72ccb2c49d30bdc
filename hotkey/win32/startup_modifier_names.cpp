// The layout's names of the modifier keys, taken once at start-up.
#include "hotkey/win32/startup_modifier_names.h"

#include "hotkey/win32/win32_keyboard_layout.h"

namespace hotkey {
namespace {

// Taken while the program's modules are initialised, before main runs.
const LayoutModifierNames startupNames = TakeModifierNames(Win32KeyboardLayout());

} // namespace

const LayoutModifierNames& StartupModifierNames() {
    return startupNames;
}

} // namespace hotkey
