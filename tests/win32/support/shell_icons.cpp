/*
 * Builds the shell's record for a notification icon and tests for the icon by trying an empty
 * modify.
 */
#include "tests/win32/support/shell_icons.h"

namespace testsupport {

NOTIFYICONDATAW ShellData(HWND window, UINT id) {
    NOTIFYICONDATAW data{};
    data.cbSize = sizeof data;
    data.hWnd = window;
    data.uID = id;
    return data;
}

bool ShellHasIcon(HWND window, UINT id) {
    NOTIFYICONDATAW data = ShellData(window, id);
    return Shell_NotifyIconW(NIM_MODIFY, &data) != FALSE;
}

} // namespace testsupport
