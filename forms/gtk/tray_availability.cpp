// Whether a StatusNotifier host shows the session's tray items, followed by
// the bus's events.
#include "forms/gtk/tray_availability.h"

#include <memory>
#include <string>
#include <utility>

namespace forms::tray {

namespace {

// The watcher's well-known name; it is both the destination and the interface whose property is
// read and whose signals are followed.
constexpr char kWatcherName[] = "org.kde.StatusNotifierWatcher";
constexpr char kWatcherPath[] = "/StatusNotifierWatcher";
// Matched as a prefix, so a name such as org.kde.StatusNotifierHost-1234 changing owner starts a
// new question.
constexpr char kHostNamePrefix[] = "org.kde.StatusNotifierHost-";
// A watcher that does not answer in this time counts as having no host.
constexpr int kAnswerTimeoutMs = 5000;

} // namespace

StatusNotifierHosts::StatusNotifierHosts(GDBusConnection* connection,
                                         std::function<void()> onChanged)
    : connection_(G_DBUS_CONNECTION(g_object_ref(connection))), cancellable_(g_cancellable_new()),
      onChanged_(std::move(onChanged)) {
    // No name filter on the subscription: OnNameOwnerChanged sorts the names itself, since it also
    // needs departures of any name while everyDeparture_ is set.
    nameOwnerChanged_ = BusSignalSubscription(
        connection,
        g_dbus_connection_signal_subscribe(
            connection, "org.freedesktop.DBus", "org.freedesktop.DBus", "NameOwnerChanged",
            "/org/freedesktop/DBus", nullptr, G_DBUS_SIGNAL_FLAGS_NONE,
            &StatusNotifierHosts::OnNameOwnerChanged, this, nullptr));
    // A null member subscribes to every signal the watcher sends from its path; OnWatcherSignal
    // keeps only those naming a host.
    watcherSignals_ = BusSignalSubscription(
        connection,
        g_dbus_connection_signal_subscribe(connection, kWatcherName, kWatcherName, nullptr,
                                           kWatcherPath, nullptr, G_DBUS_SIGNAL_FLAGS_NONE,
                                           &StatusNotifierHosts::OnWatcherSignal, this, nullptr));
    // The first question is asked after both subscriptions exist, so an owner change during it
    // starts a newer question; Known() stays false until an answer comes.
    Ask();
}

StatusNotifierHosts::~StatusNotifierHosts() {
    // A cancelled call still answers, later, with G_IO_ERROR_CANCELLED:
    // OnAnswer looks at that before it touches the object.
    g_cancellable_cancel(cancellable_.get());
}

void StatusNotifierHosts::OnNameOwnerChanged(GDBusConnection*, const gchar*, const gchar*,
                                             const gchar*, const gchar*, GVariant* parameters,
                                             gpointer self) {
    auto* hosts = static_cast<StatusNotifierHosts*>(self);
    const gchar* name = nullptr;
    const gchar* oldOwner = nullptr;
    const gchar* newOwner = nullptr;
    // A signal of another shape is ignored rather than read with a format that does not fit it.
    if (!g_variant_is_of_type(parameters, G_VARIANT_TYPE("(sss)"))) {
        return;
    }
    g_variant_get(parameters, "(&s&s&s)", &name, &oldOwner, &newOwner);
    const std::string changed = name;
    // An owner going away with no successor: old owner non-empty, new owner empty. A name taken
    // for the first time (old owner empty) is no departure.
    const bool departure = *oldOwner != '\0' && *newOwner == '\0';
    // rfind(prefix, 0) == 0 tests whether the name starts with the prefix.
    if (changed == kWatcherName || changed.rfind(kHostNamePrefix, 0) == 0 ||
        (departure && hosts->everyDeparture_)) {
        hosts->Ask();
    }
}

void StatusNotifierHosts::OnWatcherSignal(GDBusConnection*, const gchar*, const gchar*,
                                          const gchar*, const gchar* signal, GVariant*,
                                          gpointer self) {
    const std::string name = signal;
    // Any watcher signal with "Host" in its name, such as StatusNotifierHostRegistered, may change
    // the answer.
    if (name.find("Host") != std::string::npos) {
        static_cast<StatusNotifierHosts*>(self)->Ask();
    }
}

void StatusNotifierHosts::Ask() {
    // Each question gets a new number, carried with the call, so that OnAnswer can drop answers to
    // earlier questions.
    ++question_;
    // NO_AUTO_START keeps the bus from starting a watcher; a missing or silent watcher makes the
    // call fail, which OnAnswer counts as no host.
    g_dbus_connection_call(connection_.get(), kWatcherName, kWatcherPath,
                           "org.freedesktop.DBus.Properties", "Get",
                           g_variant_new("(ss)", kWatcherName, "IsStatusNotifierHostRegistered"),
                           G_VARIANT_TYPE("(v)"), G_DBUS_CALL_FLAGS_NO_AUTO_START, kAnswerTimeoutMs,
                           cancellable_.get(), &StatusNotifierHosts::OnAnswer,
                           new std::pair<StatusNotifierHosts*, unsigned>(this, question_));
}

void StatusNotifierHosts::OnAnswer(GObject* source, GAsyncResult* result, gpointer data) {
    // Takes ownership of the pair allocated in Ask, so it is freed on every return below.
    const std::unique_ptr<std::pair<StatusNotifierHosts*, unsigned>> call(
        static_cast<std::pair<StatusNotifierHosts*, unsigned>*>(data));
    ErrorPtr error;
    const VariantPtr reply(
        g_dbus_connection_call_finish(G_DBUS_CONNECTION(source), result, error.Out()));
    // Checked before call->first is read: a cancelled call comes from the destructor, and the
    // object may already be gone.
    if (g_error_matches(error.get(), G_IO_ERROR, G_IO_ERROR_CANCELLED)) {
        return;
    }
    StatusNotifierHosts* hosts = call->first;
    // With questions 1 and 2 both on their way, question_ is 2, so the answer to question 1 is
    // dropped whenever it arrives.
    if (call->second != hosts->question_) {
        return; // a later question is on its way
    }
    bool registered = false;
    if (reply) {
        GVariant* value = nullptr;
        // The "(v)" format gives a new reference to the inner value, released by held.
        g_variant_get(reply.get(), "(v)", &value);
        const VariantPtr held(value);
        registered =
            g_variant_is_of_type(value, G_VARIANT_TYPE_BOOLEAN) && g_variant_get_boolean(value);
    }
    // No watcher, or one that cannot tell: no host shows the item.
    hosts->Answered(registered);
}

void StatusNotifierHosts::Answered(bool registered) {
    // The callback runs on the first answer (known_ still false) and after that only when the
    // answer flips.
    if (known_ && registered == registered_) {
        return;
    }
    known_ = true;
    registered_ = registered;
    if (onChanged_) {
        onChanged_();
    }
}

} // namespace forms::tray
