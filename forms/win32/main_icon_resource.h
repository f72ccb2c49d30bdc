// The main icon as a resource of the executable.
#pragma once

#include "forms/win32/gdi_handles.h"

#include <windows.h>

namespace forms {

// The program's main icon: the resource MAINICON, one picture of 40 x 40
// pixels in 256 colours. The window class and the tray icon both show it.
constexpr wchar_t kMainIconResource[] = L"MAINICON";

// The main icon loaded at its own size of 40 x 40 from a module (nullptr: the
// running program); the shell scales it down for the notification area.
// Throws forms::Error when the module has none.
UniqueIcon LoadMainIcon(HMODULE module);

} // namespace forms
