// GTK on an Xvfb of the test program's own, with what a desktop session
// brings where a test needs it, and running its main loop for a while.
#include "tests/gtk/support/gtk_virtual_display.h"

#include "tests/gtk/support/child_program.h"
#include "tests/gtk/support/xtest_keyboard.h"
#include "tests/native/support/virtual_display.h"

#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <stdlib.h>

#include <memory>
#include <thread>

namespace testsupport {
namespace {

constexpr std::chrono::seconds kStartBound{15};

// Whether bubblewrap can make the namespaces WebKit's sandbox puts a web
// process in: not so where the kernel or a container refuses them.
bool SandboxWorksHere() {
    ChildProgram probe(
        {"bwrap", "--ro-bind", "/", "/", "--unshare-all", "--die-with-parent", "true"});
    return probe.Started() && probe.Wait() == 0;
}

// Whether a window manager has announced itself on the root window.
bool WindowManagerRuns(Display* display) {
    const Atom check = XInternAtom(display, "_NET_SUPPORTING_WM_CHECK", False);
    Atom type = 0;
    int format = 0;
    unsigned long count = 0, after = 0;
    unsigned char* data = nullptr;
    const bool found =
        XGetWindowProperty(display, DefaultRootWindow(display), check, 0, 1, False, XA_WINDOW,
                           &type, &format, &count, &after, &data) == Success &&
        count == 1;
    if (data) {
        XFree(data);
    }
    return found;
}

std::string Start(Session session) {
    // Tests run X clients of their own on threads of their own.
    XInitThreads();
    // All of these end at exit; by then no test talks to them any more.
    static VirtualDisplay server("1280x1024x24");
    if (server.Name().empty()) {
        return {};
    }
    setenv("DISPLAY", server.Name().c_str(), 1);
    if (!SandboxWorksHere()) {
        // The browser runs web processes in WebKit's bubblewrap sandbox;
        // where bubblewrap cannot make its namespaces (some containers) such
        // a process cannot start. The library names the variable that turns
        // the sandbox off in its own warning about the older
        // WEBKIT_FORCE_SANDBOX; set only where the probe fails, and before
        // any thread starts.
        setenv("WEBKIT_DISABLE_SANDBOX_THIS_IS_DANGEROUS", "1", 1);
    }
    static ChildProgram bus({"dbus-daemon", "--session", "--nofork", "--print-address"});
    const std::string address = bus.ReadLine(kStartBound);
    if (address.empty()) {
        return {};
    }
    setenv("DBUS_SESSION_BUS_ADDRESS", address.c_str(), 1);
    setenv("NO_AT_BRIDGE", "1", 1);
    if (session == Session::Desktop) {
        static ChildProgram windowManager({"openbox", "--sm-disable"});
        static Connection x(XOpenDisplay(server.Name().c_str()));
        const auto deadline = std::chrono::steady_clock::now() + kStartBound;
        while (x && !WindowManagerRuns(x.get())) {
            if (std::chrono::steady_clock::now() >= deadline) {
                return {};
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
        }
    }
    return gtk_init_check(nullptr, nullptr) ? server.Name() : std::string();
}

} // namespace

const std::string& StartGtkOnVirtualDisplay(Session session) {
    static const std::string name = Start(session);
    return name;
}

bool PumpGtkUntil(const std::function<bool()>& done, std::chrono::milliseconds bound) {
    const auto end = std::chrono::steady_clock::now() + bound;
    for (;;) {
        while (g_main_context_iteration(nullptr, FALSE)) {
        }
        if (done()) {
            return true;
        }
        if (std::chrono::steady_clock::now() >= end) {
            return done();
        }
        g_usleep(2000);
    }
}

void PumpGtkFor(std::chrono::milliseconds time) {
    PumpGtkUntil([] { return false; }, time);
}

void PressKey(const std::string& key, const std::vector<std::string>& modifiers) {
    static XTestKeyboard keyboard(StartGtkOnVirtualDisplay());
    for (const auto& m : modifiers) {
        keyboard.Key(XStringToKeysym(m.c_str()), true);
    }
    keyboard.Key(XStringToKeysym(key.c_str()), true);
    keyboard.Key(XStringToKeysym(key.c_str()), false);
    for (auto m = modifiers.rbegin(); m != modifiers.rend(); ++m) {
        keyboard.Key(XStringToKeysym(m->c_str()), false);
    }
    PumpGtkFor(std::chrono::milliseconds(50));
}

bool WaitUntilActive(GtkWidget* window) {
    return PumpGtkUntil([window] {
        return gtk_widget_get_mapped(window) && gtk_window_is_active(GTK_WINDOW(window)) &&
               gtk_window_has_toplevel_focus(GTK_WINDOW(window));
    });
}

} // namespace testsupport
