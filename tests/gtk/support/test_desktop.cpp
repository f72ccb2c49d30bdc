// A desktop of a test program's own: a virtual display, a window manager and
// GTK on it, with real key presses.
#include "tests/gtk/support/test_desktop.h"

#include "tests/native/support/virtual_display.h"

#include <X11/extensions/XTest.h>
#include <fcntl.h>
#include <gdk/gdkx.h>
#include <signal.h>
#include <spawn.h>
#include <stdlib.h>
#include <sys/wait.h>

#include <thread>

// The process environment, handed to posix_spawnp so openbox inherits the DISPLAY and the other
// variables set just before it is spawned.
extern char** environ;

namespace testsupport {

// A function-local static: built on the first call, once even if threads race, and destroyed at
// program exit, which ends the window manager.
TestDesktop& TestDesktop::Get() {
    static TestDesktop desktop;
    return desktop;
}

TestDesktop::TestDesktop() : display_(std::make_unique<VirtualDisplay>("1280x1024x24")) {
    setenv("DISPLAY", display_->Name().c_str(), 1);
    // No accessibility bus, no settings daemon: a bare session.
    setenv("NO_AT_BRIDGE", "1", 1);
    setenv("GTK_THEME", "Adwaita", 1);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
    char* argv[] = {const_cast<char*>("openbox"), nullptr};
    // A failed spawn leaves the pid at 0, which the destructor takes as no window manager to stop.
    if (posix_spawnp(&windowManager_, "openbox", &actions, nullptr, argv, environ) != 0) {
        windowManager_ = 0;
    }
    posix_spawn_file_actions_destroy(&actions);
    // Called only after DISPLAY is set, so GTK opens the virtual display rather than whatever
    // display the test was started on.
    gtk_init(nullptr, nullptr);
    // Give the window manager time to take the screen before windows appear.
    GdkScreen* screen = gdk_screen_get_default();
    // The result is not checked: without a window manager the desktop still comes up, after ten
    // seconds.
    PumpUntil(
        [screen] {
            return gdk_x11_screen_supports_net_wm_hint(
                screen, gdk_atom_intern_static_string("_NET_ACTIVE_WINDOW"));
        },
        std::chrono::seconds(10));
}

const std::string& TestDesktop::DisplayName() const {
    return display_->Name();
}

TestDesktop::~TestDesktop() {
    if (windowManager_ > 0) {
        kill(windowManager_, SIGTERM);
        waitpid(windowManager_, nullptr, 0);
    }
}

// done() is checked before each iteration and once more at the deadline, so a condition that turns
// true at the last moment still counts.
bool PumpUntil(const std::function<bool()>& done, std::chrono::milliseconds bound) {
    const auto deadline = std::chrono::steady_clock::now() + bound;
    while (!done()) {
        if (std::chrono::steady_clock::now() >= deadline) {
            return done();
        }
        // A non-blocking iteration; when nothing was dispatched it sleeps 2 ms rather than spin.
        if (!g_main_context_iteration(nullptr, FALSE)) {
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
        }
    }
    return true;
}

void PumpFor(std::chrono::milliseconds time) {
    const auto end = std::chrono::steady_clock::now() + time;
    // Twice the time as the bound, so the deadline never cuts the wait short: for 50 ms the
    // predicate turns true at 50 ms, well before the 100 ms bound.
    PumpUntil([end] { return std::chrono::steady_clock::now() >= end; }, time * 2);
}

namespace {

Display* GdkXDisplay() {
    return gdk_x11_display_get_xdisplay(gdk_display_get_default());
}

void FakeKey(const std::string& name, bool down) {
    Display* display = GdkXDisplay();
    const KeySym sym = XStringToKeysym(name.c_str());
    const KeyCode code = XKeysymToKeycode(display, sym);
    XTestFakeKeyEvent(display, code, down ? True : False, CurrentTime);
    XFlush(display);
}

} // namespace

void PressKey(const std::string& key, const std::vector<std::string>& modifiers) {
    for (const auto& m : modifiers) {
        FakeKey(m, true);
    }
    FakeKey(key, true);
    FakeKey(key, false);
    for (auto m = modifiers.rbegin(); m != modifiers.rend(); ++m) {
        FakeKey(*m, false);
    }
    // XSync makes the server take every fake event before the 50 ms pump lets GTK handle what the
    // server sends back.
    XSync(GdkXDisplay(), False);
    PumpFor(std::chrono::milliseconds(50));
}

void TypeText(const std::string& text) {
    for (char c : text) {
        if (c == ' ') {
            PressKey("space");
        } else if (c >= 'A' && c <= 'Z') {
            // Capitals become the lowercase key with Shift_L held, so 'H' is pressed as "h" with
            // Shift_L; every other character is passed as a one-character keysym name.
            PressKey(std::string(1, static_cast<char>(c - 'A' + 'a')), {"Shift_L"});
        } else {
            PressKey(std::string(1, c));
        }
    }
}

bool WaitUntilActive(GtkWidget* window) {
    return PumpUntil([window] {
        return gtk_widget_get_mapped(window) && gtk_window_is_active(GTK_WINDOW(window)) &&
               gtk_window_has_toplevel_focus(GTK_WINDOW(window));
    });
}

} // namespace testsupport
