// The tray icon against real tray hosts (a StatusNotifierWatcher with a host,
// an XEmbed tray) on the test program's own desktop: an X server, a window
// manager and a session bus.

// GoogleTest first: Xlib's macros (None, Bool, Status) would break its headers.
#include <gtest/gtest.h>

#include "forms/gtk/status_notifier_item.h"
#include "forms/gtk/tray_icon_peer.h"
#include "forms/gtk/window_front.h"
#include "tests/gtk/support/gtk_virtual_display.h"
#include "tests/gtk/support/tray_hosts.h"
#include "tests/native/support/virtual_display.h"

#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <gdk/gdkx.h>
#include <gtk/gtk.h>
#include <unistd.h>

#include <cstdint>
#include <cstdlib>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace {

using forms::TrayIcon;
using forms::TrayIconSettings;
using forms::TrayRoad;
using testsupport::ClickAt;
using testsupport::Connection;
using testsupport::EmbeddedClients;
using testsupport::FindColour;
using testsupport::PumpGtkFor;
using testsupport::PumpGtkUntil;
using testsupport::Rgb;
using testsupport::StatusNotifierHost;
using testsupport::XEmbedTray;

// The icon's colour: three different channels, so that a host that reads the
// bytes in another order shows another colour.
constexpr Rgb kIconColour{0xE0, 0x30, 0x90};

// GLib's criticals (a failed g_return_if_fail: a handle used wrongly) seen so far.
int criticals = 0;

// Counts every message at critical level, then passes it to GLib's default writer, so each
// CRITICAL line is still printed and the count only adds to it. TearDown of each fixture expects
// the count to be zero.
GLogWriterOutput CountCriticals(GLogLevelFlags level, const GLogField* fields, gsize n,
                                gpointer data) {
    // The level is a set of flags, so a critical message that also carries other flags still
    // counts.
    if (level & G_LOG_LEVEL_CRITICAL) {
        ++criticals;
    }
    return g_log_writer_default(level, fields, n, data);
}

// The program's desktop (an Xvfb, openbox, a session bus, GTK), with a
// connection of the test's own to the X server and to the bus, to see what
// the hosts and the window manager see.
class TrayEnvironment : public ::testing::Environment {
  public:
    // The desktop is started once for the whole program, before any test runs. Every later step
    // depends on it: the X connection, the session bus and the bus address all belong to that
    // desktop.
    void SetUp() override {
        ASSERT_FALSE(testsupport::StartGtkOnVirtualDisplay(testsupport::Session::Desktop).empty())
            << "the virtual desktop did not start";
        // The address is read after the desktop has started and is kept here. A test that points
        // the variable elsewhere can then put the desktop's own address back.
        busAddress_ = getenv("DBUS_SESSION_BUS_ADDRESS");
        // GLib takes a writer function only once per process, so it is installed here, for every
        // test, and not in a fixture.
        g_log_set_writer_func(&CountCriticals, nullptr, nullptr);
        // A second X connection, apart from GDK's. It is used to read window-manager properties
        // and to send clicks as another client would.
        x_.reset(XOpenDisplay(nullptr));
        ASSERT_TRUE(x_);
        // This is GLib's shared session connection for the process. The name and connection counts
        // below are asked through it, and it is one of this program's own connections.
        sessionBus_ = g_bus_get_sync(G_BUS_TYPE_SESSION, nullptr, nullptr);
        ASSERT_TRUE(sessionBus_);
    }

    // The bus reference is released before the X connection closes. Either step is skipped quietly
    // if SetUp failed before it.
    void TearDown() override {
        if (sessionBus_) {
            g_object_unref(sessionBus_);
        }
        x_.reset();
    }

    // The accessors are static so that the free helpers below can reach the shared connections
    // without a fixture at hand.
    static Display* X() { return x_.get(); }
    static GDBusConnection* Bus() { return sessionBus_; }
    static const std::string& BusAddress() { return busAddress_; }

  private:
    // The members are static inline: there is one environment and one set of connections for the
    // whole test program.
    static inline Connection x_;
    static inline GDBusConnection* sessionBus_ = nullptr;
    static inline std::string busAddress_;
};

// Registered during static initialisation, so GoogleTest runs this environment's SetUp before the
// first test. GoogleTest owns the object from then on.
const auto* const environment = ::testing::AddGlobalTestEnvironment(new TrayEnvironment);

// A solid pixbuf of the icon's colour.
GdkPixbuf* MakeIcon(int size) {
    // An RGBA pixbuf with 8 bits per channel. The alpha channel makes it match what the fill value
    // below sets.
    GdkPixbuf* icon = gdk_pixbuf_new(GDK_COLORSPACE_RGB, TRUE, 8, size, size);
    // gdk_pixbuf_fill takes the colour as 0xRRGGBBAA. Red goes in the top byte, green and blue
    // below it, and the alpha byte 0xFF makes the icon fully opaque.
    const std::uint32_t rgba = (std::uint32_t{kIconColour.r} << 24) |
                               (std::uint32_t{kIconColour.g} << 16) |
                               (std::uint32_t{kIconColour.b} << 8) | 0xFF;
    gdk_pixbuf_fill(icon, rgba);
    return icon;
}

// The process id, with a trailing dash, keeps this program's items apart from items of any other
// process on the same bus. For pid 4242 the prefix is "org.kde.StatusNotifierItem-4242-".
std::string ItemNamePrefix() {
    return "org.kde.StatusNotifierItem-" + std::to_string(getpid()) + "-";
}

// How many of the watcher's items are this program's.
int OurItems(const StatusNotifierHost& host) {
    int count = 0;
    // The watcher may list an entry as a bare name or as "name/path", so the prefix is searched
    // anywhere in the entry rather than only at its start.
    for (const std::string& item : host.RegisteredItems()) {
        if (item.find(ItemNamePrefix()) != std::string::npos) {
            ++count;
        }
    }
    return count;
}

// How many names on the session bus begin with the prefix.
int BusNames(const std::string& prefix) {
    // ListNames with a two-second timeout. A failed call gives -1, so a test that waits for zero
    // names keeps failing rather than passing by accident.
    GVariant* reply = g_dbus_connection_call_sync(TrayEnvironment::Bus(), "org.freedesktop.DBus",
                                                  "/org/freedesktop/DBus", "org.freedesktop.DBus",
                                                  "ListNames", nullptr, G_VARIANT_TYPE("(as)"),
                                                  G_DBUS_CALL_FLAGS_NONE, 2000, nullptr, nullptr);
    if (!reply) {
        return -1;
    }
    int count = 0;
    GVariantIter* names = nullptr;
    const gchar* name = nullptr;
    g_variant_get(reply, "(as)", &names);
    while (g_variant_iter_next(names, "&s", &name)) {
        // rfind with start position 0 is a starts-with test: only names that begin with the prefix
        // count.
        count += std::string(name).rfind(prefix, 0) == 0 ? 1 : 0;
    }
    g_variant_iter_free(names);
    g_variant_unref(reply);
    return count;
}

// How many connections to the session bus this test program has: a host
// may open connections of its own when it reads the item's menu.
int OurConnections() {
    // The same ListNames query as in BusNames. Here each unique name's owning process is then
    // asked for in turn.
    GVariant* reply = g_dbus_connection_call_sync(TrayEnvironment::Bus(), "org.freedesktop.DBus",
                                                  "/org/freedesktop/DBus", "org.freedesktop.DBus",
                                                  "ListNames", nullptr, G_VARIANT_TYPE("(as)"),
                                                  G_DBUS_CALL_FLAGS_NONE, 2000, nullptr, nullptr);
    if (!reply) {
        return -1;
    }
    int count = 0;
    GVariantIter* names = nullptr;
    const gchar* name = nullptr;
    g_variant_get(reply, "(as)", &names);
    while (g_variant_iter_next(names, "&s", &name)) {
        // Only unique names (":1.42" and the like) stand for connections. Well-known names are
        // skipped so that no connection is counted twice.
        if (name[0] != ':') {
            continue;
        }
        // Each process-id lookup is a separate synchronous bus call, so this helper costs one
        // round trip per connection on the bus.
        GVariant* pid = g_dbus_connection_call_sync(
            TrayEnvironment::Bus(), "org.freedesktop.DBus", "/org/freedesktop/DBus",
            "org.freedesktop.DBus", "GetConnectionUnixProcessID", g_variant_new("(s)", name),
            G_VARIANT_TYPE("(u)"), G_DBUS_CALL_FLAGS_NONE, 2000, nullptr, nullptr);
        guint32 owner = 0;
        if (pid) {
            g_variant_get(pid, "(u)", &owner);
            g_variant_unref(pid);
        }
        // A name whose process lookup failed keeps owner 0 and never matches this program's pid.
        count += owner == static_cast<guint32>(getpid()) ? 1 : 0;
    }
    g_variant_iter_free(names);
    g_variant_unref(reply);
    return count;
}

// How many names of this program's items are on the session bus.
int OurBusNames() {
    return BusNames(ItemNamePrefix());
}

// The ICCCM state the window manager gives the window: NormalState,
// IconicState, or WithdrawnState when it has none.
long WmState(Window window) {
    Display* x = TrayEnvironment::X();
    const Atom wmState = XInternAtom(x, "WM_STATE", False);
    Atom type = 0;
    int format = 0;
    unsigned long items = 0;
    unsigned long after = 0;
    unsigned char* data = nullptr;
    long state = WithdrawnState;
    // WM_STATE holds two 32-bit items, the state and an icon window, and only the first is read. A
    // missing property, a wrong format or a failed read leaves the result at WithdrawnState.
    if (XGetWindowProperty(x, window, wmState, 0, 2, False, wmState, &type, &format, &items, &after,
                           &data) == Success &&
        items >= 1 && format == 32) {
        // Xlib returns format-32 property data as an array of long, whatever the size of long on
        // the platform.
        state = reinterpret_cast<long*>(data)[0];
    }
    if (data) {
        XFree(data);
    }
    return state;
}

Window ActiveWindow() {
    Display* x = TrayEnvironment::X();
    Atom type = 0;
    int format = 0;
    unsigned long items = 0;
    unsigned long after = 0;
    unsigned char* data = nullptr;
    Window active = 0;
    // _NET_ACTIVE_WINDOW is read from the root window. If the window manager has not set it, the
    // result stays 0, which never equals a real window id.
    if (XGetWindowProperty(x, DefaultRootWindow(x), XInternAtom(x, "_NET_ACTIVE_WINDOW", False), 0,
                           1, False, XA_WINDOW, &type, &format, &items, &after, &data) == Success &&
        items == 1) {
        active = reinterpret_cast<Window*>(data)[0];
    }
    if (data) {
        XFree(data);
    }
    return active;
}

// A main window with a tray icon, the window shown and active.
class TrayIconTest : public ::testing::Test {
  protected:
    // criticals is reset first, so each test's TearDown counts only its own misuse. The window is
    // a toplevel of known title, size and place. The wait for IsRestored means every test starts
    // with the window shown, not iconified, and active in both GTK's and the window manager's
    // view.
    void SetUp() override {
        criticals = 0;
        window_ = gtk_window_new(GTK_WINDOW_TOPLEVEL);
        // Sinking the floating reference gives the fixture a reference of its own. The window
        // object then outlives gtk_widget_destroy until the unref in TearDown, so destroying it
        // inside a test does not leave window_ dangling.
        g_object_ref_sink(window_);
        gtk_window_set_title(GTK_WINDOW(window_), "Translator");
        gtk_window_set_default_size(GTK_WINDOW(window_), 160, 80);
        gtk_window_move(GTK_WINDOW(window_), 80, 80);
        gtk_widget_show_all(window_);
        ASSERT_TRUE(PumpGtkUntil([&] { return IsRestored(); })) << "the window did not come up";
    }

    // The tray component is destroyed before the window, so it lets go of a window that still
    // exists. The short pump lets idle and deferred work run, and any critical it logs counts
    // before the check.
    void TearDown() override {
        tray_.reset();
        gtk_widget_destroy(window_);
        g_object_unref(window_);
        PumpGtkFor(std::chrono::milliseconds(50));
        EXPECT_EQ(criticals, 0) << "GLib reported misuse (see the CRITICAL lines above)";
    }

    // The settings are taken by value and every tray gets the fixture's one icon. The default
    // OnClick counts the click and restores the window itself. clicks_ therefore counts restores
    // that went through the component's click path, not direct RestoreFromTray calls made by the
    // tests.
    void MakeTray(TrayIconSettings settings = {}) {
        settings.icon = icon_.get();
        tray_ = std::make_unique<TrayIcon>(window_, settings);
        tray_->OnClick = [this] {
            ++clicks_;
            tray_->RestoreFromTray();
        };
    }

    // This needs a realised window, which SetUp ensures by showing it and waiting for it to come
    // up.
    Window Xid() const { return gdk_x11_window_get_xid(gtk_widget_get_window(window_)); }

    // Gone to the tray: hidden by us, not merely iconified by the window
    // manager.
    bool IsInTray() const {
        // Both views are required. A window that the window manager merely iconified stays visible
        // to GTK and has IconicState, so it never counts as in the tray.
        return !gtk_widget_get_visible(window_) && WmState(Xid()) == WithdrawnState;
    }

    // Back on the screen: shown, not iconified (GTK's view and the window
    // manager's), and active.
    bool IsRestored() const {
        GdkWindow* gdk = gtk_widget_get_window(window_);
        // The GdkWindow is checked before its state is read, because a hidden or unrealised widget
        // may have none. Both _NET_ACTIVE_WINDOW and GTK's is-active have to agree that the window
        // is in front.
        return gtk_widget_get_visible(window_) && gdk &&
               !(gdk_window_get_state(gdk) & GDK_WINDOW_STATE_ICONIFIED) &&
               WmState(Xid()) == NormalState && ActiveWindow() == Xid() &&
               gtk_window_is_active(GTK_WINDOW(window_));
    }

    void Minimise() {
        // Iconifying is the trigger. With the default settings the component takes the window from
        // there to the tray, and the helper asserts that it got there.
        gtk_window_iconify(GTK_WINDOW(window_));
        ASSERT_TRUE(PumpGtkUntil([&] { return IsInTray(); }))
            << "the window did not go to the tray";
    }

    // With no tray component this is false for every road, including NotShown.
    bool Shows(TrayRoad road) const { return tray_ && forms::RoadOf(*tray_) == road; }

    // Made by the member initializer when the fixture is built, before SetUp. The unref deleter
    // releases the pixbuf when the fixture goes.
    std::unique_ptr<GdkPixbuf, forms::ObjectUnref> icon_{MakeIcon(22)};
    GtkWidget* window_ = nullptr;
    std::unique_ptr<TrayIcon> tray_;
    int clicks_ = 0;
};

TEST(IconPixmap, CarriesEachPixelAsAlphaRedGreenBlue) {
    struct Case {
        const char* what;
        bool alpha;
        int width;
        std::vector<std::uint8_t> pixels; // the pixbuf's samples, row by row, without padding
        std::vector<std::uint8_t> expected;
    };
    // clang-format off
    const std::vector<Case> cases = {
        {"RGBA",        true,  2, {0x11, 0x22, 0x33, 0x44, 0xAA, 0xBB, 0xCC, 0x00},
                                  {0x44, 0x11, 0x22, 0x33, 0x00, 0xAA, 0xBB, 0xCC}},
        {"RGB, opaque", false, 2, {0x11, 0x22, 0x33, 0xAA, 0xBB, 0xCC},
                                  {0xFF, 0x11, 0x22, 0x33, 0xFF, 0xAA, 0xBB, 0xCC}},
        // A row of 3 RGB pixels takes 9 bytes; GdkPixbuf pads rows to 12.
        {"RGB, padded rows", false, 3,
         {   1,  2,  3,    4,  5,  6,    7,  8,  9,
            10, 11, 12,   13, 14, 15,   16, 17, 18},
         {0xFF,  1,  2,  3,   0xFF,  4,  5,  6,   0xFF,  7,  8,  9,
          0xFF, 10, 11, 12,   0xFF, 13, 14, 15,   0xFF, 16, 17, 18}},
    };
    // clang-format on
    for (const Case& c : cases) {
        // The channel count, with the pixel bytes and the width, gives the height. For the padded
        // case that is 18 bytes / (3 pixels × 3 channels) = 2 rows.
        const int channels = c.alpha ? 4 : 3;
        const int height = static_cast<int>(c.pixels.size()) / (c.width * channels);
        std::unique_ptr<GdkPixbuf, forms::ObjectUnref> pixbuf(
            gdk_pixbuf_new(GDK_COLORSPACE_RGB, c.alpha, 8, c.width, height));
        // The rowstride may exceed width × channels. For 3 RGB pixels GdkPixbuf uses 12 bytes per
        // row, not 9, so the case's packed bytes are copied row by row to each row's stride offset
        // and the padding is left alone.
        const int stride = gdk_pixbuf_get_rowstride(pixbuf.get());
        guint8* data = gdk_pixbuf_get_pixels(pixbuf.get());
        for (int y = 0; y < height; ++y) {
            for (int i = 0; i < c.width * channels; ++i) {
                data[y * stride + i] =
                    c.pixels[static_cast<std::size_t>(y * c.width * channels + i)];
            }
        }
        // The expected bytes are each pixel as alpha, red, green, blue. Pixbufs without alpha get
        // 0xFF, and row padding never appears in the result. For example, RGBA 11 22 33 44 becomes
        // 44 11 22 33.
        EXPECT_EQ(forms::tray::IconPixmapBytes(pixbuf.get()), c.expected) << c.what;
    }
    // A null pixbuf gives an empty byte vector rather than a crash.
    EXPECT_TRUE(forms::tray::IconPixmapBytes(nullptr).empty());
}

// The hosts a test runs: a StatusNotifierWatcher with a host, or an XEmbed tray.
enum class Host { StatusNotifier, XEmbed };

// A main window with a tray icon and the hosts of a test.
class TrayIconOnHosts : public TrayIconTest {
  protected:
    // The base TearDown runs first, so the tray component is removed and the criticals are counted
    // while its hosts still run. The hosts stop after that.
    void TearDown() override {
        TrayIconTest::TearDown();
        sni_.reset();
        xembed_.reset();
    }

    void Start(Host host) {
        if (host == Host::StatusNotifier) {
            // Resetting the pointer destroys any host started before, so calling Start again for
            // the same host replaces it.
            sni_ = std::make_unique<StatusNotifierHost>(TrayEnvironment::Bus());
            ASSERT_TRUE(sni_->Ready()) << "the watcher or the host did not start";
        } else {
            xembed_ = std::make_unique<XEmbedTray>(TrayEnvironment::X());
            ASSERT_TRUE(xembed_->Ready()) << "trayer did not start";
        }
    }

    void Stop(Host host) {
        if (host == Host::StatusNotifier) {
            // Destroying the host object is the only way a test stops a host, and the pointer
            // stays null until Start runs again.
            sni_.reset();
        } else {
            xembed_.reset();
        }
    }

    // How many icons of ours the host has: the watcher's registered items,
    // or the tray's embedded windows.
    int IconsIn(Host host) const {
        // Without a watcher the count is zero.
        if (host == Host::StatusNotifier) {
            return sni_ ? OurItems(*sni_) : 0;
        }
        // For XEmbed this counts every window embedded in the tray, not only this program's. The
        // tests run no other tray clients, so it stands for ours.
        return EmbeddedClients(TrayEnvironment::X());
    }

    // Waits until the host shows our one icon on the screen; where it shows.
    testsupport::ColourSpot WaitForIcon(Host host) {
        std::optional<testsupport::ColourSpot> spot;
        // All three must hold together: exactly one of our icons in the host, the icon's colour
        // found on the screen, and the component reporting the road that belongs to this host.
        const bool shown = PumpGtkUntil([&] {
            spot = FindColour(TrayEnvironment::X(), kIconColour);
            return IconsIn(host) == 1 && spot && Shows(RoadOf(host));
        });
        // A failure is recorded but the test goes on. The returned spot is then default-made, so a
        // later click on it is a click at its default place.
        EXPECT_TRUE(shown) << "icons in the host: " << IconsIn(host)
                           << ", on the screen: " << (spot ? spot->pixels : 0);
        return spot.value_or(testsupport::ColourSpot{});
    }

    static TrayRoad RoadOf(Host host) {
        return host == Host::StatusNotifier ? TrayRoad::StatusNotifier : TrayRoad::XEmbed;
    }

    std::unique_ptr<StatusNotifierHost> sni_;
    std::unique_ptr<XEmbedTray> xembed_;
};

class TrayIconOnHost : public TrayIconOnHosts, public ::testing::WithParamInterface<Host> {};

std::string HostName(const ::testing::TestParamInfo<Host>& info) {
    return info.param == Host::StatusNotifier ? "StatusNotifier" : "XEmbed";
}

INSTANTIATE_TEST_SUITE_P(Hosts, TrayIconOnHost,
                         ::testing::Values(Host::StatusNotifier, Host::XEmbed), HostName);

// With the default settings no icon may show before the first minimise. The 300 ms pause gives a
// too-early registration or embedding time to appear before the check.
TEST_P(TrayIconOnHost, EveryMinimiseHidesTheWindowAndShowsTheOneIcon) {
    Start(GetParam());
    MakeTray();
    PumpGtkFor(std::chrono::milliseconds(300));
    EXPECT_EQ(IconsIn(GetParam()), 0) << "an icon before the window was minimised";
    EXPECT_TRUE(Shows(TrayRoad::NotShown));

    struct Way {
        const char* what;
        void (*minimise)(GtkWidget* window);
    };
    // The same end state is required whether GTK iconifies the window or another client asks the
    // window manager to. The third way checks that minimising still works after a restore.
    const Way ways[] = {
        {"gtk_window_iconify", [](GtkWidget* w) { gtk_window_iconify(GTK_WINDOW(w)); }},
        {"a task bar's request to the window manager",
         [](GtkWidget* w) {
             Display* x = TrayEnvironment::X();
             // XIconifyWindow sends the WM_CHANGE_STATE request to the root window, as a task bar
             // would. The flush is needed because nothing else flushes the test's own connection.
             XIconifyWindow(x, gdk_x11_window_get_xid(gtk_widget_get_window(w)), DefaultScreen(x));
             XFlush(x);
         }},
        {"gtk_window_iconify once more", [](GtkWidget* w) { gtk_window_iconify(GTK_WINDOW(w)); }},
    };
    for (const Way& way : ways) {
        SCOPED_TRACE(way.what);
        way.minimise(window_);
        EXPECT_TRUE(PumpGtkUntil([&] { return IsInTray(); })) << "the window is not in the tray";
        WaitForIcon(GetParam());
        // The window is restored directly, not through a click, which is why clicks_ must still be
        // zero at the end.
        tray_->RestoreFromTray();
        EXPECT_TRUE(PumpGtkUntil([&] { return IsRestored(); })) << "the window did not come back";
        PumpGtkFor(std::chrono::milliseconds(200));
        // After the restore the single icon is expected to remain. A second minimise must reuse it
        // rather than add one, which is what a count of exactly one checks.
        EXPECT_EQ(IconsIn(GetParam()), 1) << "the icon did not stay, or came twice";
    }
    EXPECT_EQ(clicks_, 0);
}

TEST_P(TrayIconOnHost, ALeftClickOnTheIconBringsTheWindowBackAndNoOtherButtonDoes) {
    Start(GetParam());
    MakeTray();
    Minimise();
    const testsupport::ColourSpot spot = WaitForIcon(GetParam());
    // Right and middle clicks come first. Each gets 500 ms, and after each the window must still
    // be in the tray with no OnClick. Only then does the left click have to restore it.
    for (unsigned button : {3u, 2u}) {
        ClickAt(TrayEnvironment::X(), spot.x, spot.y, button);
        PumpGtkFor(std::chrono::milliseconds(500));
        EXPECT_EQ(clicks_, 0) << "button " << button;
        EXPECT_TRUE(IsInTray()) << "button " << button;
    }
    ClickAt(TrayEnvironment::X(), spot.x, spot.y, 1);
    EXPECT_TRUE(PumpGtkUntil([&] { return IsRestored(); }));
    EXPECT_EQ(clicks_, 1);
}

TEST_P(TrayIconOnHost, DestroyingTheComponentRemovesTheIcon) {
    Start(GetParam());
    // The baseline is taken before the component exists. Connections the host or the test already
    // has are then not counted as the component's.
    const int connections = OurConnections();
    MakeTray();
    Minimise();
    WaitForIcon(GetParam());
    tray_.reset();
    EXPECT_TRUE(PumpGtkUntil([&] {
        // The icon, the item's bus name and any extra connection must all be gone. Together they
        // show that destruction released everything the component registered.
        return IconsIn(GetParam()) == 0 && OurBusNames() == 0 && OurConnections() == connections;
    })) << "the host still has "
        << IconsIn(GetParam()) << " icon(s), the bus " << OurBusNames() << " name(s) of ours and "
        << OurConnections() - connections << " connection(s) more than before";
    // gtk-sni-tray-standalone (0.1.8.1) keeps drawing an item that the
    // watcher has dropped (its StatusNotifierItemUnregistered signal and the
    // name's leaving the bus seen with dbus-monitor): the screen tells only
    // for the XEmbed tray.
    if (GetParam() == Host::XEmbed) {
        // The colour check makes sure the XEmbed tray also stopped drawing the icon, not only that
        // its window left the tray.
        EXPECT_TRUE(PumpGtkUntil([&] { return !FindColour(TrayEnvironment::X(), kIconColour); }))
            << "the tray still shows the icon";
    }
}

TEST_P(TrayIconOnHost, ARestartedHostShowsTheIconAgain) {
    Start(GetParam());
    MakeTray();
    Minimise();
    WaitForIcon(GetParam());
    Stop(GetParam());
    // Waiting for the colour to leave the screen makes sure the old host is gone before the new
    // one starts. The icon found afterwards must then come from the restarted host.
    EXPECT_TRUE(PumpGtkUntil([&] { return !FindColour(TrayEnvironment::X(), kIconColour); }));
    Start(GetParam());
    const testsupport::ColourSpot spot = WaitForIcon(GetParam());
    ClickAt(TrayEnvironment::X(), spot.x, spot.y, 1);
    EXPECT_TRUE(PumpGtkUntil([&] { return IsRestored(); }));
    EXPECT_EQ(clicks_, 1);
}

// The service and object of our one registered item, as the watcher gives them
// ("name" or "name/path").
std::pair<std::string, std::string> OurItem(const StatusNotifierHost& host) {
    // The first entry carrying this program's prefix is taken. The tests register one item at a
    // time.
    for (const std::string& item : host.RegisteredItems()) {
        if (item.find(ItemNamePrefix()) != std::string::npos) {
            const auto slash = item.find('/');
            if (slash == std::string::npos) {
                // A bare service name means the item is at the default object path.
                return {item, "/StatusNotifierItem"};
            }
            // The path keeps its leading slash. "svc/StatusNotifierItem" splits into "svc" and
            // "/StatusNotifierItem".
            return {item.substr(0, slash), item.substr(slash)};
        }
    }
    // An empty pair when no item of ours is registered, which the callers assert against.
    return {};
}

// A call to a service of the bus, answered while the main context runs: the
// item answers from this program's own main context.
struct CallResult {
    // The caller owns the reply and must unref it when it is not null.
    GVariant* reply = nullptr;
    std::string error;
    bool done = false;
};

CallResult Call(const std::string& service, const std::string& path, const char* interface,
                const char* method, GVariant* arguments) {
    // The result lives on this function's stack and the callback writes into it. The pump's six
    // seconds therefore outlast the call's five-second timeout, so the callback runs, with a reply
    // or an error, before the result goes out of scope.
    CallResult result;
    g_dbus_connection_call(
        TrayEnvironment::Bus(), service.c_str(), path.c_str(), interface, method, arguments,
        nullptr, G_DBUS_CALL_FLAGS_NONE, 5000, nullptr,
        [](GObject* source, GAsyncResult* res, gpointer data) {
            auto* r = static_cast<CallResult*>(data);
            GError* error = nullptr;
            r->reply = g_dbus_connection_call_finish(G_DBUS_CONNECTION(source), res, &error);
            if (error) {
                r->error = error->message;
                g_error_free(error);
            }
            // done is set last, after the reply and any error are stored, because the pump stops
            // as soon as it sees it.
            r->done = true;
        },
        &result);
    PumpGtkUntil([&] { return result.done; }, std::chrono::seconds(6));
    return result;
}

TEST_F(TrayIconOnHosts, TheItemAnswersAHostsRequestsAndBothActivationsBringTheWindowBack) {
    Start(Host::StatusNotifier);
    MakeTray();
    Minimise();
    WaitForIcon(Host::StatusNotifier);
    // The item's bus name and object path come from the watcher's registration, just as a real
    // host would find them.
    const auto [service, path] = OurItem(*sni_);
    ASSERT_FALSE(service.empty());

    // What a host reads of the item.
    const CallResult all = Call(service, path, "org.freedesktop.DBus.Properties", "GetAll",
                                g_variant_new("(s)", "org.kde.StatusNotifierItem"));
    GVariant* reply = all.reply;
    ASSERT_TRUE(reply) << all.error;
    // GetAll answers (a{sv}), and its first child is the property dictionary.
    GVariant* properties = g_variant_get_child_value(reply, 0);
    GVariantDict dict;
    g_variant_dict_init(&dict, properties);
    const gchar* text = nullptr;
    struct Text {
        const char* property;
        const char* value;
    };
    for (const Text& t :
         {Text{"Category", "ApplicationStatus"}, Text{"Status", "Active"},
          Text{"Title", "Translator"}, Text{"IconName", "example.brindeltovik.Translator"}}) {
        EXPECT_TRUE(g_variant_dict_lookup(&dict, t.property, "&s", &text) &&
                    std::string(text) == t.value)
            << t.property;
    }
    // isMenu starts TRUE, so a missing property fails the check. The item must say that a click
    // activates it rather than opening a menu.
    gboolean isMenu = TRUE;
    EXPECT_TRUE(g_variant_dict_lookup(&dict, "ItemIsMenu", "b", &isMenu) && !isMenu);
    const gchar* menu = nullptr;
    EXPECT_TRUE(g_variant_dict_lookup(&dict, "Menu", "&o", &menu) &&
                std::string(menu) == "/MenuBar")
        << "the menu";
    const gchar* tipTitle = nullptr;
    // Of the tooltip's icon name, pixmaps, title and text, only the title is compared.
    EXPECT_TRUE(g_variant_dict_lookup(&dict, "ToolTip", "(&sa(iiay)&s&s)", nullptr, nullptr,
                                      &tipTitle, nullptr) &&
                std::string(tipTitle) == "Translator")
        << "the tooltip";
    GVariant* pixmaps = g_variant_dict_lookup_value(&dict, "IconPixmap", G_VARIANT_TYPE("a(iiay)"));
    ASSERT_TRUE(pixmaps);
    // Exactly one pixmap, in the icon's 22 × 22 size. Its data is 22 × 22 × 4 = 1936 bytes,
    // because each pixel is carried as alpha, red, green, blue.
    ASSERT_EQ(g_variant_n_children(pixmaps), 1u);
    gint32 width = 0;
    gint32 height = 0;
    GVariant* bytes = nullptr;
    g_variant_get_child(pixmaps, 0, "(ii@ay)", &width, &height, &bytes);
    gsize size = 0;
    const auto* data = static_cast<const std::uint8_t*>(g_variant_get_fixed_array(bytes, &size, 1));
    EXPECT_EQ(width, 22);
    EXPECT_EQ(height, 22);
    ASSERT_EQ(size, 22u * 22u * 4u);
    // The first pixel is opaque alpha followed by the icon's red, green and blue. A host that read
    // the bytes in another order would see a different colour.
    EXPECT_EQ(std::vector<std::uint8_t>(data, data + 4),
              (std::vector<std::uint8_t>{0xFF, kIconColour.r, kIconColour.g, kIconColour.b}));
    g_variant_unref(bytes);
    g_variant_unref(pixmaps);
    g_variant_dict_clear(&dict);
    g_variant_unref(properties);
    g_variant_unref(reply);

    // The requests a host sends on the mouse and the keyboard.
    struct Request {
        const char* method;
        GVariant* (*arguments)();
        bool restores;
    };
    const Request requests[] = {
        // clang-format off
        {"ContextMenu",       [] { return g_variant_new("(ii)", 10, 10); },          false},
        {"Scroll",            [] { return g_variant_new("(is)", 120, "vertical"); }, false},
        {"Activate",          [] { return g_variant_new("(ii)", 10, 10); },          true},
        {"SecondaryActivate", [] { return g_variant_new("(ii)", 10, 10); },          true},
        // clang-format on
    };
    // A request that restored the window leaves it on the screen. The next request then needs it
    // minimised again, with the click count reset, so each request is judged alone.
    for (const Request& r : requests) {
        if (!IsInTray()) {
            clicks_ = 0;
            Minimise();
            WaitForIcon(Host::StatusNotifier);
        }
        // Each request gets fresh arguments, because g_variant_new returns a floating value that
        // the call consumes.
        const CallResult answer =
            Call(service, path, "org.kde.StatusNotifierItem", r.method, r.arguments());
        EXPECT_TRUE(answer.reply) << r.method << ": " << answer.error;
        if (answer.reply) {
            g_variant_unref(answer.reply);
        }
        // Activate and SecondaryActivate must go through OnClick and bring the window back.
        // ContextMenu and Scroll must leave it in the tray, checked after a 300 ms pause.
        if (r.restores) {
            EXPECT_TRUE(PumpGtkUntil([&] { return IsRestored(); })) << r.method;
            EXPECT_EQ(clicks_, 1) << r.method;
        } else {
            PumpGtkFor(std::chrono::milliseconds(300));
            EXPECT_EQ(clicks_, 0) << r.method;
            EXPECT_TRUE(IsInTray()) << r.method;
        }
    }
}

TEST_F(TrayIconOnHosts, TheIconMovesBetweenTheXEmbedTrayAndAWatcherAsWatchersComeAndGo) {
    Start(Host::XEmbed);
    MakeTray();
    Minimise();
    WaitForIcon(Host::XEmbed);

    Start(Host::StatusNotifier);
    // The move counts only when the component reports the watcher's road, the watcher lists our
    // item, and the XEmbed tray holds no client.
    EXPECT_TRUE(PumpGtkUntil([&] {
        return Shows(TrayRoad::StatusNotifier) && OurItems(*sni_) == 1 &&
               EmbeddedClients(TrayEnvironment::X()) == 0;
    })) << "the icon did not move to the watcher: road "
        << static_cast<int>(forms::RoadOf(*tray_)) << ", items " << OurItems(*sni_) << ", embedded "
        << EmbeddedClients(TrayEnvironment::X());

    Stop(Host::StatusNotifier);
    // Once the watcher stops, the icon has to reach the still-running XEmbed tray again, and a
    // left click there must still restore the window.
    const testsupport::ColourSpot spot = WaitForIcon(Host::XEmbed);
    ClickAt(TrayEnvironment::X(), spot.x, spot.y, 1);
    EXPECT_TRUE(PumpGtkUntil([&] { return IsRestored(); }));
    EXPECT_EQ(clicks_, 1);
}

TEST_F(TrayIconOnHosts, WithoutASessionBusTheIconGoesToTheXEmbedTray) {
    Start(Host::XEmbed);
    // An address where no bus listens: the component connects when it is made.
    setenv("DBUS_SESSION_BUS_ADDRESS", "unix:path=/nonexistent/translator-test-bus", 1);
    // The component is built while the variable points at the dead address. The real address is
    // put back at once, so only its connection attempt sees the bad one.
    MakeTray();
    setenv("DBUS_SESSION_BUS_ADDRESS", TrayEnvironment::BusAddress().c_str(), 1);
    Minimise();
    const testsupport::ColourSpot spot = WaitForIcon(Host::XEmbed);
    ClickAt(TrayEnvironment::X(), spot.x, spot.y, 1);
    EXPECT_TRUE(PumpGtkUntil([&] { return IsRestored(); }));
    EXPECT_EQ(clicks_, 1);
}

TEST_F(TrayIconOnHosts, TheSettingsDecideWhenTheIconShows) {
    struct Case {
        const char* what;
        bool minimizeToTray;
        bool iconVisible;
        bool iconBeforeMinimising;
        bool minimisingGoesToTheTray;
    };
    // clang-format off
    const Case cases[] = {
        // what                        to tray  visible  icon at once  minimise to tray
        {"the defaults",               true,    false,   false,        true},
        {"shown from the start",       true,    true,    true,         true},
        {"not minimised to the tray",  false,   false,   false,        false},
    };
    // clang-format on
    Start(Host::StatusNotifier);
    // Each case builds a fresh component on the same watcher, then restores the window, destroys
    // the component and waits for its item to go. The next case starts with no icon and the window
    // shown.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TrayIconSettings settings;
        settings.minimizeToTray = c.minimizeToTray;
        settings.iconVisible = c.iconVisible;
        MakeTray(settings);
        // Only a visible-from-the-start setting may show the icon before the window is minimised.
        // In the other cases a 300 ms pause must pass with no item.
        if (c.iconBeforeMinimising) {
            WaitForIcon(Host::StatusNotifier);
        } else {
            PumpGtkFor(std::chrono::milliseconds(300));
            EXPECT_EQ(OurItems(*sni_), 0);
        }
        gtk_window_iconify(GTK_WINDOW(window_));
        if (c.minimisingGoesToTheTray) {
            EXPECT_TRUE(PumpGtkUntil([&] { return IsInTray(); }));
            WaitForIcon(Host::StatusNotifier);
        } else {
            // Minimised by the window manager, still on the task bar.
            EXPECT_TRUE(PumpGtkUntil([&] { return WmState(Xid()) == IconicState; }));
            PumpGtkFor(std::chrono::milliseconds(300));
            EXPECT_TRUE(gtk_widget_get_visible(window_));
            EXPECT_EQ(OurItems(*sni_), 0);
        }
        // RestoreFromTray also serves in the case where the window was only iconified, so every
        // case returns to a shown, active window.
        tray_->RestoreFromTray();
        ASSERT_TRUE(PumpGtkUntil([&] { return IsRestored(); }));
        tray_.reset();
        ASSERT_TRUE(PumpGtkUntil([&] { return OurItems(*sni_) == 0; }));
    }
}

TEST_F(TrayIconOnHosts, TheComponentLetsGoOfTheWindowWhicheverGoesFirst) {
    Start(Host::StatusNotifier);
    // The component goes first: minimising is the window manager's alone again.
    MakeTray();
    // The component is destroyed right after it is made. A following iconify must then leave the
    // window visible and iconic, with no item registered.
    tray_.reset();
    gtk_window_iconify(GTK_WINDOW(window_));
    EXPECT_TRUE(PumpGtkUntil([&] { return WmState(Xid()) == IconicState; }));
    PumpGtkFor(std::chrono::milliseconds(300));
    EXPECT_TRUE(gtk_widget_get_visible(window_));
    EXPECT_EQ(OurItems(*sni_), 0);

    // The window goes first: the component outlives it, asked to restore
    // nothing, and removes its icon when it goes.
    gtk_window_present(GTK_WINDOW(window_));
    ASSERT_TRUE(PumpGtkUntil([&] { return IsRestored(); }));
    MakeTray();
    Minimise();
    WaitForIcon(Host::StatusNotifier);
    // The window is destroyed while the component still holds it in the tray. The fixture's own
    // reference keeps window_ valid for TearDown.
    gtk_widget_destroy(window_);
    // A restore with no window left must do nothing, and it must log no critical, which TearDown
    // checks.
    tray_->RestoreFromTray();
    PumpGtkFor(std::chrono::milliseconds(100));
    tray_.reset();
    EXPECT_TRUE(PumpGtkUntil([&] { return OurItems(*sni_) == 0 && OurBusNames() == 0; }));
}

// A window of another program, on a connection of its own.
class OtherProgramWindow {
  public:
    // A separate X connection makes this window belong to another client, not to GTK's connection
    // nor to the test's shared one.
    OtherProgramWindow() : x_(XOpenDisplay(nullptr)) {
        window_ = XCreateSimpleWindow(x_.get(), DefaultRootWindow(x_.get()), 20, 100, 120, 60, 0, 0,
                                      WhitePixel(x_.get(), DefaultScreen(x_.get())));
        XStoreName(x_.get(), window_, "Other program");
        XMapWindow(x_.get(), window_);
        XFlush(x_.get());
    }
    ~OtherProgramWindow() {
        XDestroyWindow(x_.get(), window_);
        XFlush(x_.get());
    }
    Window Id() const { return window_; }

    // Clicks the middle of the window, as the user would.
    void Click() const {
        int x = 0;
        int y = 0;
        Window child = 0;
        // (60, 30) is the middle of the 120 × 60 window. It is translated to root coordinates
        // because ClickAt clicks on the screen.
        XTranslateCoordinates(x_.get(), window_, DefaultRootWindow(x_.get()), 60, 30, &x, &y,
                              &child);
        ClickAt(TrayEnvironment::X(), x, y, 1);
    }

  private:
    Connection x_;
    Window window_ = 0;
};

TEST_F(TrayIconOnHosts, TheWindowComesBackInFrontOfTheWindowTheUserClickedLast) {
    Start(Host::StatusNotifier);
    MakeTray();
    Minimise();
    WaitForIcon(Host::StatusNotifier);
    OtherProgramWindow other;
    // The other window is clicked, and so activated, only once the window manager manages it. It
    // is then the window the user touched last.
    ASSERT_TRUE(PumpGtkUntil([&] { return WmState(other.Id()) == NormalState; }));
    other.Click();
    ASSERT_TRUE(PumpGtkUntil([&] { return ActiveWindow() == other.Id(); }));
    const auto [service, path] = OurItem(*sni_);
    const CallResult answer = Call(service, path, "org.kde.StatusNotifierItem", "Activate",
                                   g_variant_new("(ii)", 10, 10));
    EXPECT_TRUE(answer.reply) << answer.error;
    if (answer.reply) {
        g_variant_unref(answer.reply);
    }
    // IsRestored requires _NET_ACTIVE_WINDOW to name our window, so the restore must win over the
    // other program's window that was active.
    EXPECT_TRUE(PumpGtkUntil([&] { return IsRestored(); }));
}

bool IsMaximised(GtkWidget* window) {
    GdkWindow* gdk = gtk_widget_get_window(window);
    // Without a GdkWindow the result is false.
    return gdk && (gdk_window_get_state(gdk) & GDK_WINDOW_STATE_MAXIMIZED);
}

TEST_F(TrayIconOnHosts, AMaximisedWindowComesBackMaximised) {
    Start(Host::StatusNotifier);
    MakeTray();
    gtk_window_maximize(GTK_WINDOW(window_));
    ASSERT_TRUE(PumpGtkUntil([&] { return IsMaximised(window_); }));
    Minimise();
    WaitForIcon(Host::StatusNotifier);
    tray_->RestoreFromTray();
    // The maximised state has to survive the trip through the tray, not only the window's
    // visibility.
    EXPECT_TRUE(PumpGtkUntil([&] { return IsRestored() && IsMaximised(window_); }))
        << (IsMaximised(window_) ? "" : "not maximised");
}

// A StatusNotifierWatcher of the test's own that refuses the first
// registrations it gets, the way a watcher does that has its name but does
// not serve its object yet.
class RefusingWatcher {
  public:
    // A negative count refuses every registration. A count of N refuses the first N calls and
    // takes the rest.
    explicit RefusingWatcher(int refusals) : refusals_(refusals) {
        // It has a host, so that a registered item counts as shown.
        static GDBusNodeInfo* const node = g_dbus_node_info_new_for_xml(
            R"(<node><interface name="org.kde.StatusNotifierWatcher">
                 <method name="RegisterStatusNotifierItem"><arg type="s" direction="in"/></method>
                 <property name="IsStatusNotifierHostRegistered" type="b" access="read"/>
               </interface></node>)",
            nullptr);
        static const GDBusInterfaceVTable vtable = {
            &RefusingWatcher::OnCall,
            [](GDBusConnection*, const gchar*, const gchar*, const gchar*, const gchar*, GError**,
               gpointer) { return g_variant_new_boolean(TRUE); },
            nullptr,
            {}};
        objectId_ =
            g_dbus_connection_register_object(TrayEnvironment::Bus(), "/StatusNotifierWatcher",
                                              node->interfaces[0], &vtable, this, nullptr, nullptr);
        // owned_ is set when the name is acquired, and Ready pumps until then. The object is
        // registered first, so it exists by the time the name does.
        ownerId_ = g_bus_own_name_on_connection(
            TrayEnvironment::Bus(), "org.kde.StatusNotifierWatcher", G_BUS_NAME_OWNER_FLAGS_NONE,
            [](GDBusConnection*, const gchar*, gpointer self) {
                static_cast<RefusingWatcher*>(self)->owned_ = true;
            },
            nullptr, this, nullptr);
    }
    ~RefusingWatcher() {
        // The name is released before the object is unregistered, the reverse of the constructor's
        // order.
        g_bus_unown_name(ownerId_);
        g_dbus_connection_unregister_object(TrayEnvironment::Bus(), objectId_);
    }
    RefusingWatcher(const RefusingWatcher&) = delete;
    RefusingWatcher& operator=(const RefusingWatcher&) = delete;

    bool Ready() {
        return PumpGtkUntil([&] { return owned_; });
    }
    int Calls() const { return calls_; }
    bool Took() const { return took_; }

  private:
    static void OnCall(GDBusConnection*, const gchar*, const gchar*, const gchar*, const gchar*,
                       GVariant*, GDBusMethodInvocation* invocation, gpointer self) {
        auto* watcher = static_cast<RefusingWatcher*>(self);
        ++watcher->calls_;
        // Example: with refusals_ = 2, calls 1 and 2 get UnknownObject and call 3 is taken. That
        // matches the three calls the first case expects.
        if (watcher->refusals_ < 0 || watcher->calls_ <= watcher->refusals_) {
            g_dbus_method_invocation_return_dbus_error(
                invocation, "org.freedesktop.DBus.Error.UnknownObject", "not served yet");
            return;
        }
        watcher->took_ = true;
        // A null value answers with an empty reply, which is how a void method succeeds.
        g_dbus_method_invocation_return_value(invocation, nullptr);
    }

    int refusals_;
    int calls_ = 0;
    bool took_ = false;
    bool owned_ = false;
    guint objectId_ = 0;
    guint ownerId_ = 0;
};

TEST_F(TrayIconOnHosts, ARefusedRegistrationIsTriedAgainBeforeTheIconGoesToTheXEmbedTray) {
    struct Case {
        const char* what;
        int refusals; // -1: all
        TrayRoad road;
        int calls;
    };
    // clang-format off
    const Case cases[] = {
        {"refused twice, then taken", 2,  TrayRoad::StatusNotifier, 3},
        {"refused every time",        -1, TrayRoad::XEmbed,         10},
    };
    // clang-format on
    Start(Host::XEmbed);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        RefusingWatcher watcher(c.refusals);
        ASSERT_TRUE(watcher.Ready());
        // The watcher is in place before the component is made, so its first registration attempt
        // already meets the refusals.
        MakeTray(TrayIconSettings{nullptr, true, true});
        EXPECT_TRUE(PumpGtkUntil([&] { return Shows(c.road); }))
            << "road " << static_cast<int>(forms::RoadOf(*tray_));
        // After the road settles, a further 500 ms must bring no more calls and no change of road.
        // This shows that retrying stops once taken, or once given up.
        PumpGtkFor(std::chrono::milliseconds(500));
        EXPECT_TRUE(Shows(c.road));
        EXPECT_EQ(watcher.Calls(), c.calls);
        EXPECT_EQ(watcher.Took(), c.road == TrayRoad::StatusNotifier);
        EXPECT_EQ(EmbeddedClients(TrayEnvironment::X()), c.road == TrayRoad::XEmbed ? 1 : 0);
        tray_.reset();
        // Waiting for the tray to lose the client keeps the next case's embedded-client count
        // clean. The result is deliberately not asserted.
        PumpGtkUntil([] { return EmbeddedClients(TrayEnvironment::X()) == 0; });
    }
}

// Whether the window manager lists the window (_NET_CLIENT_LIST): what task
// bars, window lists and Alt+Tab show.
bool InWindowList(Window window) {
    Display* x = TrayEnvironment::X();
    Atom type = 0;
    int format = 0;
    unsigned long items = 0;
    unsigned long after = 0;
    unsigned char* data = nullptr;
    bool listed = false;
    // Up to 1024 window ids are read from _NET_CLIENT_LIST on the root window. A missing property
    // or another format leaves the result false.
    if (XGetWindowProperty(x, DefaultRootWindow(x), XInternAtom(x, "_NET_CLIENT_LIST", False), 0,
                           1024, False, XA_WINDOW, &type, &format, &items, &after,
                           &data) == Success &&
        format == 32) {
        for (unsigned long i = 0; i < items; ++i) {
            // Every entry is compared. The list has no order the check could rely on.
            listed = listed || reinterpret_cast<Window*>(data)[i] == window;
        }
    }
    if (data) {
        XFree(data);
    }
    return listed;
}

// What a task bar or a window list does when the user picks the window: a
// _NET_ACTIVE_WINDOW request from a pager (Extended Window Manager Hints).
void ActivateFromWindowList(Window window) {
    Display* x = TrayEnvironment::X();
    XEvent event{};
    // A client message addressed to the window but sent to the root window with substructure
    // masks, which is how such requests reach the window manager.
    event.xclient.type = ClientMessage;
    event.xclient.window = window;
    event.xclient.message_type = XInternAtom(x, "_NET_ACTIVE_WINDOW", False);
    event.xclient.format = 32;
    event.xclient.data.l[0] = 2; // a pager
    // CurrentTime stands in for the event's timestamp, as a pager without its own user event would
    // send it.
    event.xclient.data.l[1] = CurrentTime;
    XSendEvent(x, DefaultRootWindow(x), False, SubstructureRedirectMask | SubstructureNotifyMask,
               &event);
    XFlush(x);
}

// The desktops people run, by what shows tray icons.
enum class Desktop {
    FullTray,           // a StatusNotifierWatcher with a host (KDE, XFCE, a GNOME extension)
    XEmbedOnly,         // an XEmbed system tray alone (older panels, window-manager bars)
    WatcherWithoutHost, // a watcher that nobody shows items for (a panel that is starting)
    Nothing,            // no tray at all (GNOME without an extension)
};

std::string DesktopName(const ::testing::TestParamInfo<Desktop>& info) {
    // Every enumerator returns its name here. The trailing "?" only serves values outside the
    // enum.
    switch (info.param) {
    case Desktop::FullTray:
        return "FullTray";
    case Desktop::XEmbedOnly:
        return "XEmbedOnly";
    case Desktop::WatcherWithoutHost:
        return "WatcherWithoutHost";
    case Desktop::Nothing:
        return "Nothing";
    }
    return "?";
}

class TrayIconOnDesktop : public TrayIconOnHosts, public ::testing::WithParamInterface<Desktop> {
  protected:
    // The base SetUp first shows the window and waits for it. Then each desktop brings up just the
    // trays it has, and Nothing starts none.
    void SetUp() override {
        TrayIconOnHosts::SetUp();
        switch (GetParam()) {
        case Desktop::FullTray:
            Start(Host::StatusNotifier);
            break;
        case Desktop::XEmbedOnly:
            Start(Host::XEmbed);
            break;
        case Desktop::WatcherWithoutHost:
            // A watcher that no host registers with, so items can register but none is shown.
            sni_ = std::make_unique<StatusNotifierHost>(TrayEnvironment::Bus(),
                                                        StatusNotifierHost::With::NoHost);
            ASSERT_TRUE(sni_->Ready()) << "the watcher did not start";
            break;
        case Desktop::Nothing:
            break;
        }
    }

    bool HasTray() const {
        return GetParam() == Desktop::FullTray || GetParam() == Desktop::XEmbedOnly;
    }
    // Only meaningful when HasTray is true. FullTray maps to the StatusNotifier host and every
    // other value to XEmbed.
    Host TrayHost() const {
        return GetParam() == Desktop::FullTray ? Host::StatusNotifier : Host::XEmbed;
    }

    // Minimised by the window manager and kept there: in the window list,
    // iconified, not withdrawn.
    bool IsOrdinarilyMinimised() const {
        // Visible to GTK, iconic to the window manager and still in its client list: the window
        // can be found and brought back from a task bar.
        return gtk_widget_get_visible(window_) && WmState(Xid()) == IconicState &&
               InWindowList(Xid());
    }
};

INSTANTIATE_TEST_SUITE_P(Desktops, TrayIconOnDesktop,
                         ::testing::Values(Desktop::FullTray, Desktop::XEmbedOnly,
                                           Desktop::WatcherWithoutHost, Desktop::Nothing),
                         DesktopName);

// On a desktop with a tray the window must leave the window list and come back with a left click.
// On any other desktop it must stay an ordinary minimised window that the desktop's own activation
// restores, without OnClick.
TEST_P(TrayIconOnDesktop, AMinimisedWindowCanAlwaysBeBroughtBack) {
    MakeTray();
    gtk_window_iconify(GTK_WINDOW(window_));
    if (HasTray()) {
        EXPECT_TRUE(PumpGtkUntil([&] { return IsInTray(); })) << "the window is not in the tray";
        // A window hidden in the tray must also leave the window list, so a task bar does not show
        // it twice.
        EXPECT_FALSE(InWindowList(Xid()));
        const testsupport::ColourSpot spot = WaitForIcon(TrayHost());
        ClickAt(TrayEnvironment::X(), spot.x, spot.y, 1);
        EXPECT_TRUE(PumpGtkUntil([&] { return IsRestored(); }))
            << "the click did not bring it back";
        EXPECT_EQ(clicks_, 1);
        return;
    }
    ASSERT_TRUE(PumpGtkUntil([&] { return IsOrdinarilyMinimised(); }))
        << "the window is not in the window list as a minimised window";
    if (GetParam() == Desktop::WatcherWithoutHost) {
        // The item did register: only nobody shows it.
        EXPECT_TRUE(PumpGtkUntil([&] { return OurItems(*sni_) == 1; }));
    }
    // Long enough for the bus, the watcher and an XEmbed tray to have answered.
    PumpGtkFor(std::chrono::milliseconds(1500));
    // After the wait the window must still be iconic and listed, and the component must report
    // that it shows no icon.
    EXPECT_TRUE(IsOrdinarilyMinimised()) << "the window went where nothing shows it";
    EXPECT_TRUE(Shows(TrayRoad::NotShown));
    ActivateFromWindowList(Xid());
    EXPECT_TRUE(PumpGtkUntil([&] { return IsRestored(); }))
        << "the desktop's activation did not bring it back";
    // The activation came from the window manager, not from the tray, so OnClick must not have
    // run.
    EXPECT_EQ(clicks_, 0);
}

// A tray that goes away while the window is in it.
enum class Departure {
    HostQuits,          // the panel quits, its watcher stays and says nothing
    WatcherAndHostQuit, // the whole StatusNotifier side goes, no XEmbed tray to take the icon
    XEmbedTrayQuits,
};

class TrayIconWhenTheTrayGoes : public TrayIconOnHosts,
                                public ::testing::WithParamInterface<Departure> {};

std::string DepartureName(const ::testing::TestParamInfo<Departure>& info) {
    switch (info.param) {
    case Departure::HostQuits:
        return "HostQuits";
    case Departure::WatcherAndHostQuit:
        return "WatcherAndHostQuit";
    case Departure::XEmbedTrayQuits:
        return "XEmbedTrayQuits";
    }
    return "?";
}

INSTANTIATE_TEST_SUITE_P(Departures, TrayIconWhenTheTrayGoes,
                         ::testing::Values(Departure::HostQuits, Departure::WatcherAndHostQuit,
                                           Departure::XEmbedTrayQuits),
                         DepartureName);

TEST_P(TrayIconWhenTheTrayGoes, TheWindowComesBackOnTheScreen) {
    // Only the XEmbed departure uses the XEmbed tray. Both other departures start on the
    // StatusNotifier side.
    const Host host =
        GetParam() == Departure::XEmbedTrayQuits ? Host::XEmbed : Host::StatusNotifier;
    Start(host);
    MakeTray();
    Minimise();
    WaitForIcon(host);
    switch (GetParam()) {
    case Departure::HostQuits:
        // The watcher sends no signal; the host's name leaves the bus.
        ASSERT_TRUE(sni_->StopHost()) << "the watcher still counts a host";
        break;
    case Departure::WatcherAndHostQuit:
        Stop(Host::StatusNotifier);
        break;
    case Departure::XEmbedTrayQuits:
        Stop(Host::XEmbed);
        break;
    }
    // The window must come back by itself: visible, in normal state and in the window list. It
    // must not be activated, and it must not go through OnClick.
    EXPECT_TRUE(PumpGtkUntil([&] {
        return gtk_widget_get_visible(window_) && WmState(Xid()) == NormalState &&
               InWindowList(Xid());
    })) << "the window stayed hidden with no icon";
    EXPECT_TRUE(Shows(TrayRoad::NotShown));
    EXPECT_EQ(clicks_, 0);
}

TEST_F(TrayIconOnHosts, AHostKnownByItsConnectionAloneThatLeavesBringsTheWindowBack) {
    // The real watcher, and a host of the test's own that registers with its
    // connection's unique name: nothing but that name's leaving the bus tells
    // that the host is gone.
    sni_ = std::make_unique<StatusNotifierHost>(TrayEnvironment::Bus(),
                                                StatusNotifierHost::With::NoHost);
    ASSERT_TRUE(sni_->Ready());
    // A new connection of its own rather than the shared one, so that it gets a unique name of its
    // own. Closing it later makes just that name leave the bus.
    GDBusConnection* host = g_dbus_connection_new_for_address_sync(
        TrayEnvironment::BusAddress().c_str(),
        static_cast<GDBusConnectionFlags>(G_DBUS_CONNECTION_FLAGS_AUTHENTICATION_CLIENT |
                                          G_DBUS_CONNECTION_FLAGS_MESSAGE_BUS_CONNECTION),
        nullptr, nullptr, nullptr);
    ASSERT_TRUE(host);
    // The host registers under its bare unique name. That name's leaving the bus is then the only
    // sign that the host has gone.
    GVariant* registered =
        g_dbus_connection_call_sync(host, "org.kde.StatusNotifierWatcher", "/StatusNotifierWatcher",
                                    "org.kde.StatusNotifierWatcher", "RegisterStatusNotifierHost",
                                    g_variant_new("(s)", g_dbus_connection_get_unique_name(host)),
                                    nullptr, G_DBUS_CALL_FLAGS_NONE, 2000, nullptr, nullptr);
    EXPECT_TRUE(registered);
    if (registered) {
        g_variant_unref(registered);
    }
    // The component is made only after the watcher counts the host. Otherwise minimising would
    // find no host and never use the StatusNotifier road.
    ASSERT_TRUE(PumpGtkUntil([&] { return sni_->HostRegistered(); }));
    MakeTray();
    Minimise();
    EXPECT_TRUE(Shows(TrayRoad::StatusNotifier));

    // Closing the connection is the host's only departure. No host object and no watcher goes
    // away.
    g_dbus_connection_close_sync(host, nullptr, nullptr);
    g_object_unref(host);
    EXPECT_TRUE(PumpGtkUntil([&] {
        return gtk_widget_get_visible(window_) && WmState(Xid()) == NormalState &&
               InWindowList(Xid());
    })) << "the window stayed hidden with no host";
    EXPECT_FALSE(sni_->HostRegistered());
}

TEST_F(TrayIconOnHosts, WhenTheWatcherGoesAnXEmbedTrayTakesTheIconAndTheWindowStaysInTheTray) {
    // The XEmbed tray starts first, so it is already there when the watcher goes.
    Start(Host::XEmbed);
    Start(Host::StatusNotifier);
    MakeTray();
    Minimise();
    WaitForIcon(Host::StatusNotifier);
    Stop(Host::StatusNotifier);
    WaitForIcon(Host::XEmbed);
    // Past the time the window waits for another tray.
    PumpGtkFor(std::chrono::milliseconds(4000));
    EXPECT_TRUE(IsInTray());
    EXPECT_TRUE(Shows(TrayRoad::XEmbed));
}

// A com.canonical.dbusmenu call to the item's menu, and its answer.
CallResult CallMenu(const std::pair<std::string, std::string>& item, const char* method,
                    GVariant* arguments) {
    // Menu calls go to the item's bus name at "/MenuBar", the object path the item's Menu property
    // names.
    return Call(item.first, "/MenuBar", "com.canonical.dbusmenu", method, arguments);
}

// The labels of the layout's children (ia{sv}av), in order.
std::vector<std::string> ChildLabels(GVariant* layout) {
    std::vector<std::string> labels;
    // Child 2 of an (ia{sv}av) layout is the av of children. Each child is a variant that boxes a
    // layout of the same shape.
    GVariant* children = g_variant_get_child_value(layout, 2);
    for (gsize i = 0; i < g_variant_n_children(children); ++i) {
        GVariant* boxed = g_variant_get_child_value(children, i);
        GVariant* child = g_variant_get_variant(boxed);
        // Child 1 of the unboxed layout is its property dictionary. A child without a label shows
        // up as "?".
        GVariant* properties = g_variant_get_child_value(child, 1);
        const gchar* label = nullptr;
        labels.emplace_back(g_variant_lookup(properties, "label", "&s", &label) ? label : "?");
        g_variant_unref(properties);
        g_variant_unref(child);
        g_variant_unref(boxed);
    }
    g_variant_unref(children);
    return labels;
}

TEST_F(TrayIconOnHosts, TheMenuReadsAsAHostReadsItAndShowAndCloseDoWhatTheySay) {
    Start(Host::StatusNotifier);
    MakeTray();
    guint32 timeOfShow = 0;
    // The test's own OnClick also records the user-action time at the moment of the restore, so
    // the click time passed through the menu event can be checked.
    tray_->OnClick = [&] {
        ++clicks_;
        timeOfShow = forms::UserActionTime::Current();
        tray_->RestoreFromTray();
    };
    int closes = 0;
    // The handler returns TRUE, which stops the window from being destroyed. closes counts how
    // many close requests reached it.
    const gulong deleteHandler = g_signal_connect(
        window_, "delete-event", G_CALLBACK(+[](GtkWidget*, GdkEvent*, gpointer count) {
            ++*static_cast<int*>(count);
            return gboolean{TRUE}; // the test keeps its window
        }),
        &closes);
    Minimise();
    WaitForIcon(Host::StatusNotifier);
    const auto item = OurItem(*sni_);
    ASSERT_FALSE(item.first.empty());

    // The menu's own properties, as a host checks them first.
    const CallResult version =
        Call(item.first, "/MenuBar", "org.freedesktop.DBus.Properties", "Get",
             g_variant_new("(ss)", "com.canonical.dbusmenu", "Version"));
    ASSERT_TRUE(version.reply) << version.error;
    GVariant* value = nullptr;
    g_variant_get(version.reply, "(v)", &value);
    // The dbusmenu protocol version the item reports must be 3.
    EXPECT_EQ(g_variant_get_uint32(value), 3u);
    g_variant_unref(value);
    g_variant_unref(version.reply);

    // The whole layout, as a host reads it before it shows the menu.
    const CallResult about = CallMenu(item, "AboutToShow", g_variant_new("(i)", 0));
    ASSERT_TRUE(about.reply) << about.error;
    g_variant_unref(about.reply);
    // Parent 0 with depth -1 asks for the whole tree, and the empty list asks for all properties.
    // The root's id is 0, and Show and Close are its children in that order.
    const CallResult layout = CallMenu(
        item, "GetLayout", g_variant_new("(ii@as)", 0, -1, g_variant_new_strv(nullptr, 0)));
    ASSERT_TRUE(layout.reply) << layout.error;
    guint32 revision = 0;
    GVariant* root = nullptr;
    g_variant_get(layout.reply, "(u@(ia{sv}av))", &revision, &root);
    gint32 rootId = -1;
    g_variant_get_child(root, 0, "i", &rootId);
    EXPECT_EQ(rootId, 0);
    EXPECT_EQ(ChildLabels(root), (std::vector<std::string>{"Show", "Close"}));
    g_variant_unref(root);
    g_variant_unref(layout.reply);

    // Depth 0: the root alone.
    const CallResult shallow =
        CallMenu(item, "GetLayout", g_variant_new("(ii@as)", 0, 0, g_variant_new_strv(nullptr, 0)));
    ASSERT_TRUE(shallow.reply) << shallow.error;
    g_variant_get(shallow.reply, "(u@(ia{sv}av))", &revision, &root);
    EXPECT_TRUE(ChildLabels(root).empty());
    g_variant_unref(root);
    g_variant_unref(shallow.reply);

    // The entries' labels, as a host refreshes them; an id that does not exist
    // is left out.
    const gint32 ids[] = {2, 1, 7};
    const char* const names[] = {"label", nullptr};
    const CallResult group = CallMenu(
        item, "GetGroupProperties",
        g_variant_new("(@ai^as)",
                      g_variant_new_fixed_array(G_VARIANT_TYPE_INT32, ids, 3, sizeof(gint32)),
                      names));
    ASSERT_TRUE(group.reply) << group.error;
    GVariant* entries = g_variant_get_child_value(group.reply, 0);
    std::vector<std::string> labels;
    for (gsize i = 0; i < g_variant_n_children(entries); ++i) {
        gint32 id = 0;
        GVariant* properties = nullptr;
        g_variant_get_child(entries, i, "(i@a{sv})", &id, &properties);
        const gchar* label = nullptr;
        labels.push_back(std::to_string(id) + "=" +
                         (g_variant_lookup(properties, "label", "&s", &label) ? label : "?"));
        // Only "label" was asked for, so each entry must carry exactly one property.
        EXPECT_EQ(g_variant_n_children(properties), 1u) << "only the properties asked for";
        g_variant_unref(properties);
    }
    EXPECT_EQ(labels, (std::vector<std::string>{"2=Close", "1=Show"}));
    g_variant_unref(entries);
    g_variant_unref(group.reply);

    // "Show": the window comes back, raised with the click's time.
    const guint32 clickTime = 123456;
    // Id 1, the Show entry, clicked at time 123456. The window must return through OnClick, and
    // the recorded action time must equal that timestamp.
    const CallResult show = CallMenu(
        item, "Event", g_variant_new("(isvu)", 1, "clicked", g_variant_new_int32(0), clickTime));
    ASSERT_TRUE(show.reply) << show.error;
    g_variant_unref(show.reply);
    EXPECT_TRUE(PumpGtkUntil([&] { return IsRestored(); })) << "Show did not bring it back";
    EXPECT_EQ(clicks_, 1);
    EXPECT_EQ(timeOfShow, clickTime);
    EXPECT_EQ(closes, 0);

    // "Close": the window's close, as the window manager's; an event that is
    // no click does nothing.
    Minimise();
    // A "hovered" event on Close must do nothing. Only the "clicked" event that follows may ask
    // the window to close.
    const CallResult hovered = CallMenu(
        item, "Event", g_variant_new("(isvu)", 2, "hovered", g_variant_new_int32(0), clickTime));
    ASSERT_TRUE(hovered.reply) << hovered.error;
    g_variant_unref(hovered.reply);
    const CallResult close = CallMenu(
        item, "Event", g_variant_new("(isvu)", 2, "clicked", g_variant_new_int32(0), clickTime));
    ASSERT_TRUE(close.reply) << close.error;
    g_variant_unref(close.reply);
    // The close arrives as a delete-event, as the window manager's close would. The 200 ms pause
    // afterwards checks that it comes only once and that clicks_ stays at 1.
    EXPECT_TRUE(PumpGtkUntil([&] { return closes == 1; })) << "Close did not close the window";
    PumpGtkFor(std::chrono::milliseconds(200));
    EXPECT_EQ(closes, 1);
    EXPECT_EQ(clicks_, 1);

    // An item that does not exist is an error, not a crash.
    const CallResult missing = CallMenu(
        item, "Event", g_variant_new("(isvu)", 9, "clicked", g_variant_new_int32(0), clickTime));
    EXPECT_FALSE(missing.reply);
    // The handler holds the address of closes, which lives on this test's stack. It is
    // disconnected before closes goes out of scope, while the window itself lives on until
    // TearDown.
    g_signal_handler_disconnect(window_, deleteHandler);
}

} // namespace
