// The program's main icon on Linux desktops.
#include "forms/gtk/main_icon.h"

#include "forms/error.h"
#include "forms/gtk/control.h"
#include "forms/gtk/main_icon_png.h" // written by cmake/make_main_icon.py --header

#include <memory>

namespace forms {

namespace {

struct ObjectUnref {
    void operator()(gpointer object) const { g_object_unref(object); }
};

// The first error of a run of GLib calls; later calls are told to ignore theirs.
class FirstError {
  public:
    FirstError() = default;
    ~FirstError() {
        if (error_)
            g_error_free(error_);
    }
    FirstError(const FirstError&) = delete;
    FirstError& operator=(const FirstError&) = delete;

    GError** out() { return error_ ? nullptr : &error_; }
    std::wstring Text() const { return error_ ? L": " + FromUtf8(error_->message) : L""; }

  private:
    GError* error_ = nullptr;
};

GdkPixbuf* Decode() {
    FirstError error;
    std::unique_ptr<GdkPixbufLoader, ObjectUnref> loader(
        gdk_pixbuf_loader_new_with_type("png", error.out()));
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
    throw Error(L"The program's icon could not be loaded" + error.Text());
}

} // namespace

MainIcon::MainIcon() : pixbuf_(Decode()) {}

MainIcon::~MainIcon() {
    g_object_unref(pixbuf_);
}

} // namespace forms
