// The tray icon as a StatusNotifierItem of our own on the session bus.
#pragma once

#include "forms/gtk/gobject_ptr.h"
#include "forms/gtk/tray_availability.h"
#include "forms/gtk/tray_menu.h"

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
// StatusNotifierWatcher, again whenever a watcher (re)appears. It shows the
// program's icon from the icon theme (IconName) and as pixels (IconPixmap),
// with the title as its tooltip. The host calls Activate for a left click or
// a keyboard activation, SecondaryActivate for a middle click; ContextMenu
// and Scroll do nothing: hosts show the item's menu (com.canonical.dbusmenu,
// the Menu property) themselves. Whether a host shows the item at all is
// followed with StatusNotifierHosts.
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

    // icon: not owned, outlives the item; iconName: the icon in the icon
    // theme; title: the item's Title and tooltip; menu: the labels of the
    // item's menu.
    StatusNotifierItem(GdkPixbuf* icon, std::string iconName, std::string id, std::string title,
                       std::vector<std::string> menu);
    ~StatusNotifierItem();
    StatusNotifierItem(const StatusNotifierItem&) = delete;
    StatusNotifierItem& operator=(const StatusNotifierItem&) = delete;

    // Whether the item is to be shown: owns its name and registers while it
    // is wanted, gives the name up when it is not.
    void SetWanted(bool wanted);
    State state() const;
    // The item is registered and the watcher has a host that shows it.
    bool Shown() const;
    // Whether any name that leaves the bus makes the item ask the watcher
    // again whether a host shows it (while nothing else brings the window
    // back).
    void FollowEveryDeparture(bool follow);
    const std::string& BusName() const { return busName_; }

    // The host asked for the item's action (Activate, SecondaryActivate).
    std::function<void()> OnActivate;
    // An entry of the menu was clicked: its index and the click's X time (0: none).
    std::function<void(std::size_t index, guint32 time)> OnMenuClicked;
    // state() or Shown() changed.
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
    std::string iconName_;
    std::string id_;
    std::string title_;
    std::string busName_;
    std::vector<std::string> menuLabels_;
    bool followEveryDeparture_ = false;

    ObjectRef<GCancellable> cancellable_;
    ObjectRef<GDBusConnection> connection_;
    bool connectionFailed_ = false;
    ObjectRegistration object_;
    std::unique_ptr<TrayMenu> menu_;
    std::unique_ptr<StatusNotifierHosts> hosts_;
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
