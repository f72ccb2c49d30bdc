// The components of a form, from the component layer of the platform this
// program is built for. The main window is written against these alone.
#pragma once

#if defined(_WIN32)
#include "forms/win32/components.h"
#else
#include "forms/gtk/components.h"
#endif
