// The program's main icon.
#pragma once

#include "forms/native.h"

namespace forms {

// The main icon's own size: one picture of 40 x 40 pixels.
constexpr int kMainIconSize = 40;

// The program's main icon, at its own size, as the platform carries it (a
// resource of the executable, a PNG compiled in); the main window and the
// tray icon both show this one. Owns it.
class MainIcon {
  public:
    // Throws forms::Error when the picture cannot be had.
    MainIcon();
    ~MainIcon();
    MainIcon(const MainIcon&) = delete;
    MainIcon& operator=(const MainIcon&) = delete;

    NativeIcon handle() const { return icon_; }

  private:
    NativeIcon icon_;
};

} // namespace forms
