// The system-wide hotkey component of the platform this program is built for.
#pragma once

#if defined(_WIN32)
#include "hotkey/win32/hotkey_manager.h"
#else
#include "hotkey/x11/hotkey_manager.h"
#endif
