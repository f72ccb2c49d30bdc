// Whether a StatusNotifier host shows the session's tray items, followed by
// the bus's events.
#pragma once

#include "forms/gtk/gobject_ptr.h"

#include <gio/gio.h>

#include <functional>

namespace forms::tray {

// Asks the StatusNotifierWatcher whether a host is registered
// (IsStatusNotifierHostRegistered), and asks again whenever the answer may
// have changed. Watchers do not all say so: Debian's sends
// StatusNotifierHostRegistered but nothing when a host goes away, and its
// property changes without PropertiesChanged. What always tells is the bus's
// NameOwnerChanged, so the question is asked again when the watcher's name
// or a name of the org.kde.StatusNotifierHost-* form changes owner, when the
// watcher sends a host signal, and, while FollowEveryDeparture is set, when
// any name leaves the bus (a host known to the watcher by its unique name).
// No polling: the bus's events alone.
//
// Everything happens asynchronously on the thread-default main context of
// the thread that made it.
class StatusNotifierHosts {
  public:
    // onChanged runs when HostRegistered() or Known() changes.
    StatusNotifierHosts(GDBusConnection* connection, std::function<void()> onChanged);
    ~StatusNotifierHosts();
    StatusNotifierHosts(const StatusNotifierHosts&) = delete;
    StatusNotifierHosts& operator=(const StatusNotifierHosts&) = delete;

    // The watcher has answered once (or is known to be missing).
    bool Known() const { return known_; }
    // A watcher runs and has a host registered, by its last answer.
    bool HostRegistered() const { return registered_; }

    // Whether any name that leaves the bus makes the question be asked again.
    void FollowEveryDeparture(bool follow) { everyDeparture_ = follow; }

  private:
    static void OnNameOwnerChanged(GDBusConnection* connection, const gchar* sender,
                                   const gchar* path, const gchar* interface, const gchar* signal,
                                   GVariant* parameters, gpointer self);
    static void OnWatcherSignal(GDBusConnection* connection, const gchar* sender, const gchar* path,
                                const gchar* interface, const gchar* signal, GVariant* parameters,
                                gpointer self);
    static void OnAnswer(GObject* source, GAsyncResult* result, gpointer call);

    void Ask();
    void Answered(bool registered);

    ObjectRef<GDBusConnection> connection_;
    ObjectRef<GCancellable> cancellable_;
    std::function<void()> onChanged_;
    BusSignalSubscription nameOwnerChanged_;
    BusSignalSubscription watcherSignals_;
    unsigned question_ = 0; // counts questions; only the last one's answer counts
    bool known_ = false;
    bool registered_ = false;
    bool everyDeparture_ = false;
};

} // namespace forms::tray
