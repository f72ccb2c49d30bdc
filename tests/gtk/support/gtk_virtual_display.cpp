// GTK on an Xvfb of the test program's own, and running its main loop for a while.
#include "tests/gtk/support/gtk_virtual_display.h"

#include "tests/native/support/virtual_display.h"

#include <X11/Xlib.h>
#include <gtk/gtk.h>
#include <stdlib.h>

#include <memory>

namespace testsupport {

const std::string& StartGtkOnVirtualDisplay() {
    static const std::string name = [] {
        // Tests run X clients of their own on threads of their own.
        XInitThreads();
        // Ends at exit; by then no test talks to it any more.
        static VirtualDisplay server;
        if (server.Name().empty()) {
            return std::string();
        }
        setenv("DISPLAY", server.Name().c_str(), 1);
        return gtk_init_check(nullptr, nullptr) ? server.Name() : std::string();
    }();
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

} // namespace testsupport
