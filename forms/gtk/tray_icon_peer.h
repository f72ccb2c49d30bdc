// The GTK side of the tray icon: where the desktop shows it, for tests.
#pragma once

#include "forms/tray_icon.h"

namespace forms {

// Where the icon is shown. The icon is a StatusNotifierItem of our own while
// a StatusNotifierWatcher runs on the session bus, and an XEmbed icon for a
// system tray otherwise (no session bus, or no watcher); it moves between
// the two as watchers come and go, so that a restarted panel shows it again.
enum class TrayRoad {
    NotShown,       // not shown (yet); no "None": X11 defines it as a macro
    StatusNotifier, // an item registered with the session's StatusNotifierWatcher
    XEmbed,         // an icon for a system tray of the XEmbed kind
};

// Where the tray icon is shown now.
TrayRoad RoadOf(const TrayIcon& tray);

} // namespace forms
