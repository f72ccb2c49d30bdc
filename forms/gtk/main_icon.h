// The program's main icon on Linux desktops.
#pragma once

#include <gdk-pixbuf/gdk-pixbuf.h>

namespace forms {

// The program's name on the desktop: its application id, the name of its
// desktop entry (<id>.desktop) and of its icon in the icon theme. A
// reverse-DNS name under the maker's domain, unique desktop-wide.
constexpr char kDesktopId[] = "example.brindeltovik.Translator";

// The main icon's own size: the picture the Windows program carries.
constexpr int kMainIconSize = 40;

// The main icon, 40 x 40 pixels with a transparent background, decoded from
// the PNG compiled into the program; the main window and the tray icon both
// show it. Owns its reference to the pixbuf.
class MainIcon {
  public:
    // Throws forms::Error when the picture cannot be decoded.
    MainIcon();
    ~MainIcon();
    MainIcon(const MainIcon&) = delete;
    MainIcon& operator=(const MainIcon&) = delete;

    GdkPixbuf* handle() const { return pixbuf_; }

  private:
    GdkPixbuf* pixbuf_;
};

} // namespace forms
