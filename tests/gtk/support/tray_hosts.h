// Real tray hosts for the tray icon's tests, and what they show on the screen.
#pragma once

#include <X11/Xlib.h>
#include <gio/gio.h>
#include <sys/types.h>

#include <optional>
#include <string>
#include <vector>

namespace testsupport {

// A host program, its output going nowhere (never into a pipe that nobody
// reads, which would stop a chatty host), ending with the test program
// (PR_SET_PDEATHSIG), so that a test that crashes or times out leaves no
// host behind. Stop (and destruction) ends it: SIGTERM, SIGKILL after a
// second.
class HostProcess {
  public:
    HostProcess() = default;
    ~HostProcess() { Stop(); }
    HostProcess(const HostProcess&) = delete;
    HostProcess& operator=(const HostProcess&) = delete;

    // Starts the program (looked up on PATH), stopping the one started before.
    void Start(const std::vector<std::string>& args);
    void Stop();

  private:
    pid_t pid_ = 0;
};

// A StatusNotifierWatcher (status-notifier-watcher) and a host that shows the
// registered items in a bar at the top of the screen (gtk-sni-tray-standalone),
// or the watcher alone: a panel that is starting, or that shows no items.
class StatusNotifierHost {
  public:
    enum class With { Host, NoHost };

    // Starts the watcher (and the host) and waits until the watcher serves
    // (and the host has registered with it).
    explicit StatusNotifierHost(GDBusConnection* bus, With with = With::Host);
    // Stops both and waits until the watcher's name has left the bus.
    ~StatusNotifierHost();
    StatusNotifierHost(const StatusNotifierHost&) = delete;
    StatusNotifierHost& operator=(const StatusNotifierHost&) = delete;

    bool Ready() const { return ready_; }
    // Ends the host alone (a panel that quits), and waits until the watcher
    // no longer counts a host; false when it still does.
    bool StopHost();
    // The watcher's IsStatusNotifierHostRegistered.
    bool HostRegistered() const;
    // The watcher's RegisteredStatusNotifierItems, as it gives them.
    std::vector<std::string> RegisteredItems() const;

  private:
    GDBusConnection* bus_;
    HostProcess watcher_;
    HostProcess host_;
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
    HostProcess tray_;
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
