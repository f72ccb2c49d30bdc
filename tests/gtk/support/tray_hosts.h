// Real tray hosts for the tray icon's tests, and what they show on the screen.
#pragma once

#include "tests/gtk/support/child_process.h"

#include <X11/Xlib.h>
#include <gio/gio.h>

#include <optional>
#include <string>
#include <vector>

namespace testsupport {

// A StatusNotifierWatcher (status-notifier-watcher) and a host that shows the
// registered items in a bar at the top of the screen (gtk-sni-tray-standalone).
class StatusNotifierHost {
  public:
    // Starts both and waits until the host has registered with the watcher.
    explicit StatusNotifierHost(GDBusConnection* bus);
    // Stops both and waits until the watcher's name has left the bus.
    ~StatusNotifierHost();
    StatusNotifierHost(const StatusNotifierHost&) = delete;
    StatusNotifierHost& operator=(const StatusNotifierHost&) = delete;

    bool Ready() const { return ready_; }
    // The watcher's RegisteredStatusNotifierItems, as it gives them.
    std::vector<std::string> RegisteredItems() const;

  private:
    GDBusConnection* bus_;
    ChildProcess watcher_;
    ChildProcess host_;
    bool ready_ = false;
};

// An XEmbed system tray at the bottom of the screen (trayer).
class XEmbedTray {
  public:
    // Starts it and waits until it owns the tray selection of screen 0.
    explicit XEmbedTray(Display* display);
    // Stops it and waits until the selection has no owner.
    ~XEmbedTray();
    XEmbedTray(const XEmbedTray&) = delete;
    XEmbedTray& operator=(const XEmbedTray&) = delete;

    bool Ready() const { return ready_; }

  private:
    Display* display_;
    ChildProcess tray_;
    bool ready_ = false;
};

// Whether a name has an owner on the bus.
bool NameHasOwner(GDBusConnection* bus, const char* name);

// The number of XEmbed clients embedded in some window: windows with
// _XEMBED_INFO whose parent is not the root window.
int EmbeddedClients(Display* display);

struct Rgb {
    unsigned char r, g, b;
};

// Where a colour shows on the screen: the centre of the pixels within a
// small distance of it, and how many there are.
struct ColourSpot {
    int x = 0;
    int y = 0;
    int pixels = 0;
};
std::optional<ColourSpot> FindColour(Display* display, Rgb colour);

// A click of a mouse button at a place of the screen, through XTest.
void ClickAt(Display* display, int x, int y, unsigned button = 1);

} // namespace testsupport
