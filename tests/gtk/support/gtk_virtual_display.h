// GTK on an Xvfb of the test program's own, with what a desktop session
// brings where a test needs it, and running its main loop for a while.
#pragma once

#include <gtk/gtk.h>

#include <chrono>
#include <functional>
#include <string>
#include <vector>

namespace testsupport {

enum class Session {
    Bare,    // the X server alone: nothing else holds keys or windows
    Desktop, // with a window manager (openbox), as a user's desktop has
};

// Starts, at the first call, an Xvfb of the test program's own (1280 x 1024) through
// scripts/virtual-desktop.sh, points DISPLAY at it, gives the program a session bus of its own
// (GLib would otherwise start one for the display that outlives the test) with the accessibility
// bridge off, for Session::Desktop a window manager, and initialises GTK there (once per
// program: GTK cannot move to another display; the first call's session holds). Returns the
// display's name, or an empty one when something did not start. The server, the bus and the
// window manager end with the program, however it ends.
const std::string& StartGtkOnVirtualDisplay(Session session = Session::Bare);

// Handles the default main context's events until done() holds or the time
// is up; returns done()'s last answer.
bool PumpGtkUntil(const std::function<bool()>& done,
                  std::chrono::milliseconds bound = std::chrono::seconds(10));
// Handles the default main context's events for the whole time.
void PumpGtkFor(std::chrono::milliseconds time);

// Presses and releases a key with modifiers held, through XTest: what a
// user's keyboard does. Keys by their X names ("Tab", "Return", "c",
// "Alt_L", "Shift_L", "Control_L", "Escape"). The events are handled before
// it returns.
void PressKey(const std::string& key, const std::vector<std::string>& modifiers = {});

// Waits until the window is mapped and active (the window manager gave it
// the focus).
bool WaitUntilActive(GtkWidget* window);

} // namespace testsupport
