// The program's main icon on Linux desktops: the PNG compiled into the program.
#include "forms/main_icon.h"

#include "forms/error.h"
#include "forms/gtk/gobject_ptr.h"
#include "forms/gtk/main_icon_png.h" // written by cmake/make_main_icon.py --header
#include "forms/gtk/system_error.h"

#include <gdk-pixbuf/gdk-pixbuf.h>

namespace forms {

namespace {

// The first error of a run of GLib calls; later calls are told to ignore theirs.
class FirstError {
  public:
    GError** out() { return error_ ? nullptr : error_.Out(); }
    const GError* get() const { return error_.get(); }

  private:
    ErrorPtr error_;
};

// The 40 x 40 picture with a transparent background, one reference of its own.
GdkPixbuf* Decode() {
    FirstError error;
    const ObjectRef<GdkPixbufLoader> loader =
        AdoptRef(gdk_pixbuf_loader_new_with_type("png", error.out()));
    if (loader) {
        const bool written =
            gdk_pixbuf_loader_write(loader.get(), kMainIconPng, sizeof kMainIconPng, error.out());
        // A loader is closed before it goes, after a failed write too.
        const bool closed = gdk_pixbuf_loader_close(loader.get(), error.out());
        GdkPixbuf* pixbuf = gdk_pixbuf_loader_get_pixbuf(loader.get());
        if (written && closed && pixbuf && gdk_pixbuf_get_width(pixbuf) == kMainIconSize &&
            gdk_pixbuf_get_height(pixbuf) == kMainIconSize)
            return GDK_PIXBUF(g_object_ref(pixbuf));
    }
    ThrowGError(L"The program's icon could not be loaded", error.get());
}

} // namespace

MainIcon::MainIcon() : icon_(Decode()) {}

MainIcon::~MainIcon() {
    // The one reference Decode took.
    const ObjectRef<GdkPixbuf> own = AdoptRef(icon_);
}

} // namespace forms
