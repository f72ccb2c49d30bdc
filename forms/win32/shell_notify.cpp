// The shell's notification-area call, with the shell loaded when first needed.
#include "forms/win32/shell_notify.h"

#include <string>

namespace forms {

ShellNotify::~ShellNotify() {
    if (shell_) {
        FreeLibrary(shell_);
    }
}

BOOL ShellNotify::operator()(DWORD message, NOTIFYICONDATAW* data) {
    if (!notifyIcon_) {
        if (!shell_) {
            // By full path only: never a shell32.dll found anywhere else.
            wchar_t system[MAX_PATH];
            const UINT length = GetSystemDirectoryW(system, MAX_PATH);
            if (length == 0 || length >= MAX_PATH) {
                return FALSE;
            }
            shell_ = LoadLibraryW((std::wstring(system, length) + L"\\shell32.dll").c_str());
        }
        if (!shell_) {
            return FALSE;
        }
        notifyIcon_ = reinterpret_cast<NotifyIconFn>(
            reinterpret_cast<void*>(GetProcAddress(shell_, "Shell_NotifyIconW")));
        if (!notifyIcon_) {
            return FALSE;
        }
    }
    return notifyIcon_(message, data);
}

} // namespace forms
