// The program's main icon.
#pragma once

#include <windows.h>

namespace forms {

// The program's main icon: the resource MAINICON, one picture of 40 x 40
// pixels in 256 colours. The main window and the tray icon both show it.
constexpr wchar_t kMainIconResource[] = L"MAINICON";
constexpr int kMainIconSize = 40;

// The main icon loaded at its own size of 40 x 40 from a module (nullptr: the
// running program); the window class and the tray icon both take this one
// handle, and the shell scales it down for the notification area. Owns the
// handle.
class MainIcon {
  public:
    explicit MainIcon(HMODULE module = nullptr);
    ~MainIcon();
    MainIcon(const MainIcon&) = delete;
    MainIcon& operator=(const MainIcon&) = delete;

    HICON handle() const { return icon_; }

  private:
    HICON icon_;
};

} // namespace forms
