// The desktop portal's front end with a backend double, on a bus of the test's own.
#include "tests/gtk/support/portal_desktop.h"

#include <thread>

namespace testsupport {

using namespace std::chrono_literals;

// Runs the main loop until `done` holds or the bound passes; whether it holds.
bool RunUntil(const std::function<bool()>& done, std::chrono::milliseconds bound) {
    const auto deadline = std::chrono::steady_clock::now() + bound;
    while (!done()) {
        if (std::chrono::steady_clock::now() >= deadline) {
            return false;
        }
        if (!g_main_context_iteration(nullptr, FALSE)) {
            std::this_thread::sleep_for(2ms);
        }
    }
    return true;
}

// Runs the main loop for a while, for what should not come.
void RunFor(std::chrono::milliseconds time) {
    RunUntil([] { return false; }, time);
}

GDBusConnection* Bus() {
    static forms::ObjectRef<GDBusConnection> bus(
        g_bus_get_sync(G_BUS_TYPE_SESSION, nullptr, nullptr));
    return bus.get();
}

std::string OwnerOf(const char* name) {
    const VariantPtr reply(g_dbus_connection_call_sync(
        Bus(), "org.freedesktop.DBus", "/org/freedesktop/DBus", "org.freedesktop.DBus",
        "GetNameOwner", g_variant_new("(s)", name), G_VARIANT_TYPE("(s)"), G_DBUS_CALL_FLAGS_NONE,
        1000, nullptr, nullptr));
    const gchar* owner = nullptr;
    if (reply) {
        g_variant_get(reply.get(), "(&s)", &owner);
    }
    return owner ? owner : "";
}

bool WaitForOwner(const char* name, bool owned) {
    return RunUntil([&] { return OwnerOf(name).empty() != owned; }, 5s);
}

} // namespace testsupport
