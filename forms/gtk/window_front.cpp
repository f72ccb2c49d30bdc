// Bringing a top-level window to the front when no event of ours asked for it.
#include "forms/gtk/window_front.h"

#include <gdk/gdkx.h>

namespace forms {

void PresentWithServerTime(GtkWidget* window) {
    guint32 time = GDK_CURRENT_TIME;
    if (GdkWindow* gdkWindow = gtk_widget_get_window(window);
        gdkWindow && GDK_IS_X11_WINDOW(gdkWindow)) {
        time = gdk_x11_get_server_time(gdkWindow);
    }
    gtk_window_present_with_time(GTK_WINDOW(window), time);
}

} // namespace forms
