// GTK on an Xvfb of the test program's own, with what a desktop session
// brings where a test needs it, and running its main loop for a while.
#include "tests/gtk/support/gtk_virtual_display.h"

#include "tests/gtk/support/child_program.h"
#include "tests/gtk/support/xtest_keyboard.h"
#include "tests/native/support/virtual_display.h"

#include <X11/Xlib.h>
#include <stdlib.h>

#include <filesystem>
#include <system_error>
#include <utility>

namespace testsupport {
namespace {

// A folder for the test program's settings and data, removed when the program ends.
class TemporaryHome {
  public:
    TemporaryHome() {
        char pattern[] = "/tmp/translator-test-home-XXXXXX";
        if (mkdtemp(pattern) != nullptr) {
            path_ = pattern;
        }
    }
    ~TemporaryHome() {
        std::error_code ignored;
        std::filesystem::remove_all(path_, ignored);
    }
    TemporaryHome(const TemporaryHome&) = delete;
    TemporaryHome& operator=(const TemporaryHome&) = delete;

    const std::filesystem::path& Path() const { return path_; }

  private:
    std::filesystem::path path_;
};

// Whether bubblewrap can make the namespaces WebKit's sandbox puts a web
// process in: not so where the kernel or a container refuses them.
bool SandboxWorksHere() {
    ChildProgram probe(
        {"bwrap", "--ro-bind", "/", "/", "--unshare-all", "--die-with-parent", "true"});
    return probe.Started() && probe.Wait() == 0;
}

std::string Start(Session session) {
    // Tests run X clients of their own on threads of their own.
    XInitThreads();
    // The server, the bus and the window manager end with the program, however it ends; at its
    // normal end no test talks to them any more.
    static VirtualDisplay desktop("1280x1024x24", session == Session::Desktop, true);
    if (desktop.Name().empty()) {
        return {};
    }
    setenv("DISPLAY", desktop.Name().c_str(), 1);
    if (!SandboxWorksHere()) {
        // The browser runs web processes in WebKit's bubblewrap sandbox;
        // where bubblewrap cannot make its namespaces (some containers) such
        // a process cannot start. The library names the variable that turns
        // the sandbox off in its own warning about the older
        // WEBKIT_FORCE_SANDBOX; set only where the probe fails, and before
        // any thread starts.
        setenv("WEBKIT_DISABLE_SANDBOX_THIS_IS_DANGEROUS", "1", 1);
    }
    // A bus of the program's own: GLib would otherwise start one for the display that outlives
    // the test.
    setenv("DBUS_SESSION_BUS_ADDRESS", desktop.BusAddress().c_str(), 1);
    setenv("NO_AT_BRIDGE", "1", 1);
    // Settings, website data and cache in folders of the test program's own, for the program and
    // the components under test alike: never the user's (a hotkey.txt there would change what a
    // test sees, and tests would leave cookies and cache behind).
    static const TemporaryHome home;
    if (home.Path().empty()) {
        return {};
    }
    for (const auto& [name, folder] :
         {std::pair{"XDG_CONFIG_HOME", "config"}, std::pair{"XDG_DATA_HOME", "data"},
          std::pair{"XDG_CACHE_HOME", "cache"}}) {
        setenv(name, (home.Path() / folder).c_str(), 1);
    }
    return gtk_init_check(nullptr, nullptr) ? desktop.Name() : std::string();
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
