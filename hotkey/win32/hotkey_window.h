// The hidden window the hotkeys are registered for, for tests and diagnostics.
#pragma once

#include "hotkey/system_hotkeys.h"

#include <windows.h>

namespace hotkey {

// The message window the system's WM_HOTKEY messages arrive at.
HWND HotKeyWindowOf(const SystemHotKeys& system);

} // namespace hotkey
