// The tray item's menu as com.canonical.dbusmenu serves it on the session bus.
#pragma once

#include "forms/gtk/gobject_ptr.h"

#include <gio/gio.h>

#include <functional>
#include <string>
#include <vector>

namespace forms::tray {

// A flat menu of plain entries, served at kMenuPath on a connection: what a
// tray host reads for the item's Menu property and shows on a right click
// (or a single click, for hosts that keep Activate for a double click).
// Entry i has the id i + 1; the root (id 0) holds them all. The menu never
// changes, so its layout keeps its first revision and the signals that tell
// of changes (LayoutUpdated, ItemsPropertiesUpdated) are never sent.
class TrayMenu {
  public:
    static constexpr char kMenuPath[] = "/MenuBar";

    // Serves the menu until the object goes; a menu that could not be
    // registered serves nothing (Served() is false).
    TrayMenu(GDBusConnection* connection, std::vector<std::string> labels);
    TrayMenu(const TrayMenu&) = delete;
    TrayMenu& operator=(const TrayMenu&) = delete;

    bool Served() const { return static_cast<bool>(object_); }

    // An entry was clicked: its index, and the X time of the click (0 when
    // the host sent none). Runs after the host has had its answer; it may
    // destroy the menu.
    std::function<void(std::size_t index, guint32 time)> OnClicked;

  private:
    static void OnMethodCall(GDBusConnection* connection, const gchar* sender, const gchar* path,
                             const gchar* interface, const gchar* method, GVariant* parameters,
                             GDBusMethodInvocation* invocation, gpointer self);
    static GVariant* OnGetProperty(GDBusConnection* connection, const gchar* sender,
                                   const gchar* path, const gchar* interface, const gchar* property,
                                   GError** error, gpointer self);

    bool Exists(gint32 id) const;
    GVariant* Properties(gint32 id, const std::vector<std::string>& names) const;
    GVariant* Layout(gint32 id, gint32 depth, const std::vector<std::string>& names) const;
    void Clicked(gint32 id, guint32 time);

    std::vector<std::string> labels_;
    ObjectRegistration object_;
};

} // namespace forms::tray
