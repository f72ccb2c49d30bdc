// The look-up command: handing it to a running copy over the session bus.
#include "forms/gtk/look_up_command.h"

#include "forms/gtk/gobject_ptr.h"

#include <gio/gio.h>

#include <cstdlib>
#include <utility>

namespace forms {
namespace {

std::optional<guint32> lookUpAtStart;

} // namespace

guint32 StartupIdTime(const std::string& startupId) {
    const auto at = startupId.rfind("_TIME");
    if (at == std::string::npos) {
        return 0;
    }
    const char* digits = startupId.c_str() + at + 5;
    if (*digits < '0' || *digits > '9') {
        return 0;
    }
    char* end = nullptr;
    const unsigned long long time = std::strtoull(digits, &end, 10);
    // The time is an X timestamp (32 bits) and ends the id.
    if (*end != '\0' || time > G_MAXUINT32) {
        return 0;
    }
    return static_cast<guint32>(time);
}

Handover HandToRunningCopy(const std::string& startupId, int timeoutMs, std::string& why) {
    ErrorPtr error;
    const ObjectRef<GDBusConnection> bus(g_bus_get_sync(G_BUS_TYPE_SESSION, nullptr, error.Out()));
    if (!bus) {
        // No session bus: no copy can be reached, and none could take the
        // name; this one does the look-up.
        return Handover::NoneRunning;
    }
    const VariantPtr reply(g_dbus_connection_call_sync(
        bus.get(), kCommandBusName, kCommandObjectPath, kCommandInterface, kCommandMethod,
        g_variant_new("(s)", startupId.c_str()), G_VARIANT_TYPE_UNIT,
        G_DBUS_CALL_FLAGS_NO_AUTO_START, timeoutMs, nullptr, error.Out()));
    if (reply) {
        return Handover::Done;
    }
    if (g_error_matches(error.get(), G_DBUS_ERROR, G_DBUS_ERROR_SERVICE_UNKNOWN) ||
        g_error_matches(error.get(), G_DBUS_ERROR, G_DBUS_ERROR_NAME_HAS_NO_OWNER)) {
        return Handover::NoneRunning;
    }
    why = error->message;
    return Handover::Failed;
}

void RequestLookUpAtStart(guint32 actionTime) {
    lookUpAtStart = actionTime;
}

std::optional<guint32> TakeLookUpAtStart() {
    return std::exchange(lookUpAtStart, std::nullopt);
}

} // namespace forms
