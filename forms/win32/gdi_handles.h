// Owners of GDI objects, icons and the screen's device context.
#pragma once

#include <windows.h>

#include <memory>
#include <type_traits>

namespace forms {

struct GdiObjectDeleter {
    void operator()(HGDIOBJ object) const {
        if (object) {
            DeleteObject(object);
        }
    }
};
using UniqueFont = std::unique_ptr<std::remove_pointer_t<HFONT>, GdiObjectDeleter>;

struct IconDeleter {
    void operator()(HICON icon) const {
        if (icon) {
            DestroyIcon(icon);
        }
    }
};
using UniqueIcon = std::unique_ptr<std::remove_pointer_t<HICON>, IconDeleter>;

// A device context of the screen, released when it goes out of scope.
class ScreenDC {
  public:
    ScreenDC() : dc_(GetDC(nullptr)) {}
    ~ScreenDC() { ReleaseDC(nullptr, dc_); }
    ScreenDC(const ScreenDC&) = delete;
    ScreenDC& operator=(const ScreenDC&) = delete;
    HDC get() const { return dc_; }

  private:
    HDC dc_;
};

} // namespace forms
