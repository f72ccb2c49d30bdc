// What the Win32 browser control has beyond the neutral one: its host window.
#pragma once

#include "forms/browser_control.h"
#include "forms/win32/browser_host.h"

namespace forms {

// The host of the system's browser control inside the control, for the
// platform's code and tests (its events, the control's class).
BrowserHost& HostOf(TWebBrowser& browser);

} // namespace forms
