// Real tray hosts for the tray icon's tests, and what they show on the screen.
#include "tests/gtk/support/tray_hosts.h"

#include "tests/gtk/support/gtk_virtual_display.h"

#include <X11/Xatom.h>
#include <X11/Xutil.h>
#include <X11/extensions/XTest.h>
#include <fcntl.h>
#include <signal.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <thread>

namespace testsupport {

namespace {

constexpr char kWatcherName[] = "org.kde.StatusNotifierWatcher";

// Reads one property of the watcher through org.freedesktop.DBus.Properties.Get with a 2 s
// timeout; gives nullptr when the call fails (no watcher, or one not yet serving), otherwise a
// value the caller must unref.
GVariant* WatcherProperty(GDBusConnection* bus, const char* property) {
    GVariant* reply = g_dbus_connection_call_sync(
        bus, kWatcherName, "/StatusNotifierWatcher", "org.freedesktop.DBus.Properties", "Get",
        g_variant_new("(ss)", kWatcherName, property), G_VARIANT_TYPE("(v)"),
        G_DBUS_CALL_FLAGS_NONE, 2000, nullptr, nullptr);
    if (!reply) {
        return nullptr;
    }
    GVariant* value = nullptr;
    // The unboxed value holds its own reference, so the reply can be dropped before it.
    g_variant_get(reply, "(v)", &value);
    g_variant_unref(reply);
    return value;
}

bool HostRegistered(GDBusConnection* bus) {
    GVariant* value = WatcherProperty(bus, "IsStatusNotifierHostRegistered");
    // A missing watcher counts as no host registered.
    const bool registered = value && g_variant_get_boolean(value);
    if (value) {
        g_variant_unref(value);
    }
    return registered;
}

Window TraySelectionOwner(Display* display) {
    return XGetSelectionOwner(display, XInternAtom(display, "_NET_SYSTEM_TRAY_S0", False));
}

// Walks the whole window tree depth first and counts each child of a non-root window that carries
// the info property, that is, an embedded client.
void CountEmbedded(Display* display, Window window, Window root, Atom info, int& count) {
    Window rootReturn = 0;
    Window parent = 0;
    Window* children = nullptr;
    unsigned n = 0;
    if (!XQueryTree(display, window, &rootReturn, &parent, &children, &n)) {
        return;
    }
    for (unsigned i = 0; i < n; ++i) {
        Atom type = 0;
        int format = 0;
        unsigned long items = 0;
        unsigned long after = 0;
        unsigned char* data = nullptr;
        // Only two items are asked for; a type of 0 (None) means the window has no such property.
        if (window != root &&
            XGetWindowProperty(display, children[i], info, 0, 2, False, AnyPropertyType, &type,
                               &format, &items, &after, &data) == Success &&
            type != 0) {
            ++count;
        }
        if (data) {
            XFree(data);
        }
        // Recurses into every child, top-level ones included, since embedded clients sit below the
        // tray's own windows.
        CountEmbedded(display, children[i], root, info, count);
    }
    if (children) {
        XFree(children);
    }
}

} // namespace

void HostProcess::Start(const std::vector<std::string>& args) {
    Stop();
    // Everything the child needs is made before the fork: after it, in a
    // program with threads, only async-signal-safe calls are allowed.
    std::vector<std::string> copy = args;
    // argv points into the local copy, all built before fork so the child only reads memory.
    std::vector<char*> argv;
    for (auto& a : copy) {
        argv.push_back(a.data());
    }
    argv.push_back(nullptr);
    const pid_t parent = getpid();
    const pid_t pid = fork();
    if (pid == 0) {
        // The child gets SIGKILL when its parent goes; if the parent already went between fork and
        // prctl, getppid no longer matches and the child quits at once.
        prctl(PR_SET_PDEATHSIG, SIGKILL);
        if (getppid() != parent) {
            _exit(127);
        }
        const int in = open("/dev/null", O_RDONLY);
        const int out = open("/dev/null", O_WRONLY);
        // When /dev/null cannot be opened the child keeps the parent's descriptors.
        if (in >= 0 && out >= 0) {
            dup2(in, 0);
            dup2(out, 1);
            dup2(out, 2);
        }
        execvp(argv[0], argv.data());
        // Reached only when exec fails; 127 is the shell's code for a command not found, and _exit
        // skips atexit handlers copied from the parent.
        _exit(127);
    }
    // A failed fork leaves pid_ at 0, so Stop does nothing.
    pid_ = pid > 0 ? pid : 0;
}

void HostProcess::Stop() {
    if (pid_ == 0) {
        return;
    }
    kill(pid_, SIGTERM);
    const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(1);
    int status = 0;
    // Polls every 10 ms for up to a second; a waitpid error also ends the loop.
    while (waitpid(pid_, &status, WNOHANG) == 0) {
        if (std::chrono::steady_clock::now() > end) {
            // The program outlived SIGTERM: SIGKILL, then a blocking wait reaps it.
            kill(pid_, SIGKILL);
            waitpid(pid_, &status, 0);
            break;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    pid_ = 0;
}

bool NameHasOwner(GDBusConnection* bus, const char* name) {
    GVariant* reply = g_dbus_connection_call_sync(
        bus, "org.freedesktop.DBus", "/org/freedesktop/DBus", "org.freedesktop.DBus",
        "NameHasOwner", g_variant_new("(s)", name), G_VARIANT_TYPE("(b)"), G_DBUS_CALL_FLAGS_NONE,
        2000, nullptr, nullptr);
    gboolean has = FALSE;
    if (reply) {
        g_variant_get(reply, "(b)", &has);
        g_variant_unref(reply);
    }
    return has;
}

StatusNotifierHost::StatusNotifierHost(GDBusConnection* bus, With with) : bus_(bus) {
    watcher_.Start({"status-notifier-watcher"});
    // The watcher takes its name before it serves its object: its property
    // answers once it serves.
    if (!PumpGtkUntil([&] {
            GVariant* value = WatcherProperty(bus_, "IsStatusNotifierHostRegistered");
            if (value) {
                g_variant_unref(value);
            }
            return value != nullptr;
        })) {
        return;
    }
    if (with == With::NoHost) {
        ready_ = true;
        return;
    }
    host_.Start({"gtk-sni-tray-standalone", "--top", "--beginning", "--size", "30"});
    // Ready only once the host has registered with the watcher.
    ready_ = PumpGtkUntil([&] { return HostRegistered(); });
}

StatusNotifierHost::~StatusNotifierHost() {
    // Host first, then watcher; waiting for the name to leave the bus means the next
    // StatusNotifierHost on this bus starts from no watcher.
    host_.Stop();
    watcher_.Stop();
    PumpGtkUntil([&] { return !NameHasOwner(bus_, kWatcherName); });
}

bool StatusNotifierHost::StopHost() {
    host_.Stop();
    return PumpGtkUntil([&] { return !HostRegistered(); });
}

bool StatusNotifierHost::HostRegistered() const {
    return testsupport::HostRegistered(bus_);
}

std::vector<std::string> StatusNotifierHost::RegisteredItems() const {
    std::vector<std::string> items;
    GVariant* value = WatcherProperty(bus_, "RegisteredStatusNotifierItems");
    if (!value) {
        return items;
    }
    GVariantIter iter;
    g_variant_iter_init(&iter, value);
    const gchar* item = nullptr;
    // The &s format borrows each string from value, so each is copied into items before value is
    // unreffed.
    while (g_variant_iter_next(&iter, "&s", &item)) {
        items.emplace_back(item);
    }
    g_variant_unref(value);
    return items;
}

XEmbedTray::XEmbedTray(Display* display) : display_(display) {
    tray_.Start({"trayer", "--edge", "bottom", "--align", "left", "--widthtype", "request",
                 "--height", "30", "--transparent", "false", "--SetDockType", "true"});
    // Ready once the selection _NET_SYSTEM_TRAY_S0 has an owner; until then XGetSelectionOwner
    // gives None (0).
    ready_ = PumpGtkUntil([&] { return TraySelectionOwner(display_) != 0; });
}

XEmbedTray::~XEmbedTray() {
    tray_.Stop();
    // Waits for the selection to be released, so a later tray or test finds no owner.
    PumpGtkUntil([&] { return TraySelectionOwner(display_) == 0; });
}

int EmbeddedClients(Display* display) {
    const Window root = DefaultRootWindow(display);
    int count = 0;
    // Starts at the root: its direct children are top-level windows and are not counted.
    CountEmbedded(display, root, root, XInternAtom(display, "_XEMBED_INFO", False), count);
    return count;
}

std::optional<ColourSpot> FindColour(Display* display, Rgb colour) {
    const Window root = DefaultRootWindow(display);
    XWindowAttributes attributes;
    // The whole root window is grabbed as one image; a failed grab gives no spot.
    XGetWindowAttributes(display, root, &attributes);
    XImage* image = XGetImage(display, root, 0, 0, static_cast<unsigned>(attributes.width),
                              static_cast<unsigned>(attributes.height), AllPlanes, ZPixmap);
    if (!image) {
        return std::nullopt;
    }
    long sumX = 0;
    long sumY = 0;
    int count = 0;
    // A channel matches within 8 either way: wanting 200, anything from 192 to 208 counts.
    const auto near = [](unsigned long channel, unsigned char want) {
        return std::abs(static_cast<int>(channel) - static_cast<int>(want)) <= 8;
    };
    // A whole screen pixel by pixel through XGetPixel is slow; the usual
    // 32-bit pixels in the machine's own byte order are read directly.
    const bool direct = image->bits_per_pixel == 32 && image->byte_order == LSBFirst &&
                        __BYTE_ORDER__ == __ORDER_LITTLE_ENDIAN__;
    for (int y = 0; y < image->height; ++y) {
        for (int x = 0; x < image->width; ++x) {
            std::uint32_t word = 0;
            if (direct) {
                // Row offset plus 4 bytes per pixel, read as one native 32-bit word.
                std::memcpy(&word, image->data + y * image->bytes_per_line + x * 4, 4);
            }
            // The shifts below read the pixel as red, green and blue in bits 23-16, 15-8 and 7-0.
            const unsigned long pixel = direct ? word : XGetPixel(image, x, y);
            if (near((pixel >> 16) & 0xFF, colour.r) && near((pixel >> 8) & 0xFF, colour.g) &&
                near(pixel & 0xFF, colour.b)) {
                sumX += x;
                sumY += y;
                ++count;
            }
        }
    }
    XDestroyImage(image);
    if (count == 0) {
        return std::nullopt;
    }
    // The centre is the integer mean: matches at x 10 and 13 give 23 / 2 = 11.
    return ColourSpot{static_cast<int>(sumX / count), static_cast<int>(sumY / count), count};
}

void ClickAt(Display* display, int x, int y, unsigned button) {
    XTestFakeMotionEvent(display, 0, x, y, CurrentTime);
    XTestFakeButtonEvent(display, button, True, CurrentTime);
    // The release comes 20 ms after the press, both at the pointer just moved to (x, y) on screen
    // 0.
    XTestFakeButtonEvent(display, button, False, 20);
    XFlush(display);
}

} // namespace testsupport
