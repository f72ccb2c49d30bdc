// The tray icon as a StatusNotifierItem of our own on the session bus.
#pragma once

#include "forms/gtk/gobject_ptr.h"

#include <gdk-pixbuf/gdk-pixbuf.h>
#include <gio/gio.h>

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace forms::tray {

// The picture of a pixbuf the way IconPixmap carries it: ARGB32, every pixel
// as the bytes A, R, G, B (network byte order), rows one after the other
// without padding. A pixbuf without alpha comes out opaque. Empty for a
// pixbuf that is not 8 bits per sample RGB or RGBA.
std::vector<std::uint8_t> IconPixmapBytes(const GdkPixbuf* icon);

// One StatusNotifierItem on a connection of its own to the session bus:
// while it is wanted, it owns the name org.kde.StatusNotifierItem-<pid>-<n>,
// serves the object /StatusNotifierItem and registers with the
// StatusNotifierWatcher, again whenever a watcher (re)appears. The host then
// calls Activate for a left click or a keyboard activation; the other
// requests (SecondaryActivate, ContextMenu, Scroll) do nothing. The item has
// no menu and no tooltip.
//
// Everything happens asynchronously on the thread-default main context of
// the thread that made it. Destroying it drops the registration (it
// releases its name and closes its connection, which the watcher sees).
class StatusNotifierItem {
  public:
    enum class State {
        Pending,     // the bus or the watcher has not answered yet
        Registered,  // a watcher has taken the item
        Unavailable, // no session bus, no watcher, or the watcher refused it
    };

    // icon: not owned, outlives the item; title: the item's Title.
    StatusNotifierItem(GdkPixbuf* icon, std::string id, std::string title);
    ~StatusNotifierItem();
    StatusNotifierItem(const StatusNotifierItem&) = delete;
    StatusNotifierItem& operator=(const StatusNotifierItem&) = delete;

    // Whether the item is to be shown: owns its name and registers while it
    // is wanted, gives the name up when it is not.
    void SetWanted(bool wanted);
    State state() const;
    const std::string& BusName() const { return busName_; }

    // The host asked for the item's action (Activate).
    std::function<void()> OnActivate;
    // state() changed.
    std::function<void()> OnStateChanged;

  private:
    static void OnConnected(GObject* source, GAsyncResult* result, gpointer self);
    static void OnWatcherAppeared(GDBusConnection* connection, const gchar* name,
                                  const gchar* owner, gpointer self);
    static void OnWatcherVanished(GDBusConnection* connection, const gchar* name, gpointer self);
    static void OnNameAcquired(GDBusConnection* connection, const gchar* name, gpointer self);
    static void OnNameLost(GDBusConnection* connection, const gchar* name, gpointer self);
    static void OnRegistered(GObject* source, GAsyncResult* result, gpointer self);
    static gboolean OnRetry(gpointer self);
    static void OnMethodCall(GDBusConnection* connection, const gchar* sender, const gchar* path,
                             const gchar* interface, const gchar* method, GVariant* parameters,
                             GDBusMethodInvocation* invocation, gpointer self);
    static GVariant* OnGetProperty(GDBusConnection* connection, const gchar* sender,
                                   const gchar* path, const gchar* interface, const gchar* property,
                                   GError** error, gpointer self);

    void Connected(GDBusConnection* connection);
    void UpdateName();
    void Register();
    void StopRetrying();
    void SetRegistered(bool registered);
    void Changed();
    GVariant* Property(const std::string& name) const;

    GdkPixbuf* icon_;
    std::string id_;
    std::string title_;
    std::string busName_;

    ObjectRef<GCancellable> cancellable_;
    ObjectRef<GDBusConnection> connection_;
    bool connectionFailed_ = false;
    ObjectRegistration object_;
    NameWatch watch_;
    NameOwner owner_;
    bool watcherKnown_ = false;   // the watch has answered once
    bool watcherPresent_ = false; // a watcher owns its name now
    bool nameOwned_ = false;
    bool nameLost_ = false; // another owner holds our name
    bool registered_ = false;
    bool refused_ = false; // the present watcher refused the item
    bool wanted_ = false;
    unsigned registration_ = 0; // counts registration calls; a stale reply is ignored
    int attempts_ = 0;          // registrations sent to the present watcher
    SourceId retry_;            // the timeout that registers again
};

} // namespace forms::tray
