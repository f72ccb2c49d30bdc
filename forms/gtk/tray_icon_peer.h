// The GTK side of the tray icon: where the desktop shows it, for tests.
#pragma once

#include "forms/tray_icon.h"

namespace forms {

// Where the icon is shown. The icon is a StatusNotifierItem of our own while
// a StatusNotifierWatcher runs on the session bus, and is offered to an
// XEmbed system tray as well while no host of the watcher shows the item (no
// session bus, no watcher, or a watcher with no host); it moves between the
// two as watchers and hosts come and go, so that a restarted panel shows it
// again. The window goes to the tray only while the icon is shown somewhere.
enum class TrayRoad {
    NotShown,       // shown nowhere (yet); no "None": X11 defines it as a macro
    StatusNotifier, // an item registered with the watcher, and a host shows items
    XEmbed,         // an icon embedded in a system tray of the XEmbed kind
};

// Where the tray icon is shown now.
TrayRoad RoadOf(const TrayIcon& tray);

} // namespace forms
