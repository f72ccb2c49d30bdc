#pragma once

#include <windows.h>

#include <shellapi.h>

namespace testsupport {

// The shell's data naming an icon by its window and id.
NOTIFYICONDATAW ShellData(HWND window, UINT id);

// Asks the shell itself whether it holds an icon of that window and id: it
// modifies only icons it has.
bool ShellHasIcon(HWND window, UINT id);

} // namespace testsupport
