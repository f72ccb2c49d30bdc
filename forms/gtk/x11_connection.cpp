// A connection of a component's own to the X server GTK shows the program on.
#include "forms/gtk/x11_connection.h"

#include <gdk/gdkx.h>

namespace forms {

const char* GtkXDisplayName() {
    GdkDisplay* display = gdk_display_get_default();
    if (display != nullptr && GDK_IS_X11_DISPLAY(display)) {
        return gdk_display_get_name(display);
    }
    return nullptr;
}

XConnection OpenGtkXDisplay() {
    return XConnection(XOpenDisplay(GtkXDisplayName()));
}

} // namespace forms
