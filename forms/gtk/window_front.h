// Bringing a top-level window to the front when no event of ours asked for it.
#pragma once

#include <gtk/gtk.h>

namespace forms {

// Shows the window, raises it and gives it the focus, stamped with the X
// server's time now. Window managers refuse the focus to a request without a
// time or with one older than the user's last action (focus-stealing
// prevention: _NET_WM_USER_TIME and _NET_ACTIVE_WINDOW in the Extended Window
// Manager Hints); a hotkey, a click in another program's tray or a D-Bus call
// brings no event of ours whose time could be given.
void PresentWithServerTime(GtkWidget* window);

} // namespace forms
