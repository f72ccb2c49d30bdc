// Bringing a top-level window to the front with the time of the user's action.
#include "forms/gtk/window_front.h"

#include <gdk/gdkx.h>

namespace forms {
namespace {

guint32 currentActionTime = 0;

} // namespace

UserActionTime::UserActionTime(guint32 time) : previous_(currentActionTime) {
    currentActionTime = time;
}

UserActionTime::~UserActionTime() {
    currentActionTime = previous_;
}

guint32 UserActionTime::Current() {
    return currentActionTime;
}

void PresentForUser(GtkWidget* window) {
    guint32 time = UserActionTime::Current();
    if (time == 0) {
        if (GdkWindow* gdkWindow = gtk_widget_get_window(window);
            gdkWindow && GDK_IS_X11_WINDOW(gdkWindow)) {
            time = gdk_x11_get_server_time(gdkWindow);
        }
    }
    gtk_window_present_with_time(GTK_WINDOW(window), time);
}

} // namespace forms
