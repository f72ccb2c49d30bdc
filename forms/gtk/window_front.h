// Bringing a top-level window to the front with the time of the user's action.
#pragma once

#include <gtk/gtk.h>

namespace forms {

// The X time of the user's action the program is answering now: the key
// press of the hotkey, the click on a tray menu item, the _TIME of a startup
// id. Window managers refuse the focus to a request without a time or with
// one older than the user's last action (focus-stealing prevention:
// _NET_WM_USER_TIME and _NET_ACTIVE_WINDOW in the Extended Window Manager
// Hints), so the road that brings the window to the front says which action
// it answers, for as long as it runs.
class UserActionTime {
  public:
    // Sets the time (0: the action brought none) until the object goes.
    explicit UserActionTime(guint32 time);
    ~UserActionTime();
    UserActionTime(const UserActionTime&) = delete;
    UserActionTime& operator=(const UserActionTime&) = delete;

    // The time of the action being answered; 0 when none is.
    static guint32 Current();

  private:
    guint32 previous_;
};

// Shows the window, raises it and gives it the focus, stamped with the time
// of the user's action being answered, or else with the X server's time now
// (a tray item's Activate carries no X time); never without a time.
void PresentForUser(GtkWidget* window);

} // namespace forms
