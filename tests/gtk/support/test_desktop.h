// A desktop of a test program's own: a virtual display, a window manager and
// GTK on it, with real key presses.
#pragma once

#include <gtk/gtk.h>

#include <chrono>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace testsupport {

class VirtualDisplay;

// No X header comes in through here: Xlib's macros (None, Button1) clash
// with the names of the program and of GoogleTest.
//
// Starts an Xvfb of its own (1280 x 1024), openbox on it, points DISPLAY at
// it and initialises GTK there. One for the whole test program: GTK binds
// its display once. Made on first use, gone at exit.
class TestDesktop {
  public:
    static TestDesktop& Get();
    ~TestDesktop();
    TestDesktop(const TestDesktop&) = delete;
    TestDesktop& operator=(const TestDesktop&) = delete;

    const std::string& DisplayName() const;

  private:
    TestDesktop();
    std::unique_ptr<VirtualDisplay> display_;
    pid_t windowManager_ = 0;
};

// Runs the GLib main context until done() holds or the bound has passed;
// returns done()'s last answer.
bool PumpUntil(const std::function<bool()>& done,
               std::chrono::milliseconds bound = std::chrono::seconds(5));
// Runs the GLib main context for a while.
void PumpFor(std::chrono::milliseconds time);

// Presses and releases a key with modifiers held, through XTest on GTK's
// display: what a user's keyboard does. Keys by their X names ("Tab",
// "Return", "c", "Alt_L", "Shift_L", "Control_L", "Escape").
void PressKey(const std::string& key, const std::vector<std::string>& modifiers = {});
// Types text of plain letters, digits and blanks.
void TypeText(const std::string& text);

// Waits until the window is mapped and has the keyboard focus (activated by
// the window manager).
bool WaitUntilActive(GtkWidget* window);

} // namespace testsupport
