// The shell's notification-area call, with the shell loaded when first needed.
#pragma once

#include <windows.h>

#include <shellapi.h>

namespace forms {

// The shell's Shell_NotifyIconW, with shell32.dll loaded from the system
// folder at the first call and released with this object. A program that
// never shows its tray icon never loads the shell.
class ShellNotify {
  public:
    ShellNotify() = default;
    ~ShellNotify();
    ShellNotify(const ShellNotify&) = delete;
    ShellNotify& operator=(const ShellNotify&) = delete;

    // FALSE when the shell refuses the call or cannot be loaded.
    BOOL operator()(DWORD message, NOTIFYICONDATAW* data);

  private:
    using NotifyIconFn = BOOL(WINAPI*)(DWORD, PNOTIFYICONDATAW);
    HMODULE shell_ = nullptr;
    NotifyIconFn notifyIcon_ = nullptr;
};

} // namespace forms
