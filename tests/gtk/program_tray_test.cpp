// The program on Linux as a process of its own in a desktop's tray: its
// StatusNotifier item and menu as a real host reads them, "Show" bringing
// the window back to the front and "Close" ending the program with 0.

// GoogleTest first: Xlib's macros (None, Bool, Status) would break its headers.
#include <gtest/gtest.h>

#include "tests/gtk/support/child_program.h"
#include "tests/gtk/support/gtk_virtual_display.h"
#include "tests/gtk/support/local_http_server.h"
#include "tests/gtk/support/tray_hosts.h"

#include <gdk/gdkx.h>
#include <gio/gio.h>
#include <gtk/gtk.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

namespace {

using std::chrono::milliseconds;
using testsupport::ChildProgram;
using testsupport::LinesOf;
using testsupport::OutputOf;
using testsupport::PumpGtkUntil;
using testsupport::StatusNotifierHost;

constexpr milliseconds kWait{15000};
const std::string kCaption = "Brindel Tovik Translator";

// A call the program answers; the reply, or nullptr with the error's text.
GVariant* CallSync(GDBusConnection* bus, const std::string& service, const char* path,
                   const char* interface, const char* method, GVariant* arguments,
                   std::string& error) {
    GError* failure = nullptr;
    GVariant* reply =
        g_dbus_connection_call_sync(bus, service.c_str(), path, interface, method, arguments,
                                    nullptr, G_DBUS_CALL_FLAGS_NONE, 5000, nullptr, &failure);
    if (failure) {
        error = failure->message;
        g_error_free(failure);
    }
    return reply;
}

// The X server's time now, as a host stamps a click on the menu.
guint32 ServerTime() {
    GtkWidget* window = gtk_window_new(GTK_WINDOW_TOPLEVEL);
    gtk_widget_realize(window);
    const guint32 time = gdk_x11_get_server_time(gtk_widget_get_window(window));
    gtk_widget_destroy(window);
    return time;
}

class ProgramTray : public testing::Test {
  protected:
    static void SetUpTestSuite() {
        ASSERT_FALSE(testsupport::StartGtkOnVirtualDisplay(testsupport::Session::Desktop).empty());
    }

    void SetUp() override {
        bus_ = g_bus_get_sync(G_BUS_TYPE_SESSION, nullptr, nullptr);
        ASSERT_TRUE(bus_);
        host_ = std::make_unique<StatusNotifierHost>(bus_);
        ASSERT_TRUE(host_->Ready()) << "the watcher or the host did not start";
        char pattern[] = "/tmp/translator-test-XXXXXX";
        ASSERT_NE(mkdtemp(pattern), nullptr);
        folder_ = pattern;
        std::filesystem::copy_file(TRANSLATOR_EXECUTABLE, folder_ / "Translator");
        std::ofstream(folder_ / "hotkey.txt") << "Shift+F11\r\n";
        program_ = std::make_unique<ChildProgram>(std::vector<std::string>{
            "env", "http_proxy=" + server_.Base(), "ASAN_OPTIONS=detect_leaks=0",
            "XDG_CONFIG_HOME=" + (folder_ / "config").string(), (folder_ / "Translator").string()});
        ASSERT_TRUE(program_->Started());
    }

    void TearDown() override {
        program_.reset();
        host_.reset();
        if (bus_) {
            g_object_unref(bus_);
        }
        std::filesystem::remove_all(folder_);
    }

    // The id of the program's visible main window, or empty.
    std::string Window() const {
        for (const auto& id : LinesOf({"xdotool", "search", "--onlyvisible", "--pid",
                                       std::to_string(program_->Pid())})) {
            if (OutputOf({"xdotool", "getwindowname", id}).rfind(kCaption, 0) == 0) {
                return id;
            }
        }
        return {};
    }

    // The bus name of the program's item, once the watcher has it.
    std::string Item() const {
        const std::string prefix =
            "org.kde.StatusNotifierItem-" + std::to_string(program_->Pid()) + "-";
        for (const std::string& item : host_->RegisteredItems()) {
            if (item.rfind(prefix, 0) == 0) {
                return item.substr(0, item.find('/'));
            }
        }
        return {};
    }

    // Minimises the window and waits until it is in the tray: not shown, its
    // item registered.
    std::string MinimiseToTray(const std::string& window) {
        OutputOf({"xdotool", "windowminimize", "--sync", window});
        std::string item;
        PumpGtkUntil([&] { return Window().empty() && !(item = Item()).empty(); }, kWait);
        return item;
    }

    // Sends the menu's "clicked" event for an entry, as a host does.
    void Click(const std::string& item, int entry, guint32 time) {
        std::string error;
        GVariant* reply = CallSync(
            bus_, item, "/MenuBar", "com.canonical.dbusmenu", "Event",
            g_variant_new("(isvu)", entry, "clicked", g_variant_new_int32(0), time), error);
        EXPECT_TRUE(reply) << error;
        if (reply) {
            g_variant_unref(reply);
        }
    }

    GDBusConnection* bus_ = nullptr;
    std::unique_ptr<StatusNotifierHost> host_;
    testsupport::LocalHttpServer server_;
    std::filesystem::path folder_;
    std::unique_ptr<ChildProgram> program_;
};

TEST_F(ProgramTray, TheTrayMenuShowsTheWindowAndCloseEndsTheProgramWithZero) {
    std::string window;
    ASSERT_TRUE(PumpGtkUntil([&] { return !(window = Window()).empty(); }, kWait));
    std::string item = MinimiseToTray(window);
    ASSERT_FALSE(item.empty()) << "the window did not go to the tray";

    // What the host reads: the item's menu and its entries.
    std::string error;
    GVariant* menu =
        CallSync(bus_, item, "/StatusNotifierItem", "org.freedesktop.DBus.Properties", "Get",
                 g_variant_new("(ss)", "org.kde.StatusNotifierItem", "Menu"), error);
    ASSERT_TRUE(menu) << error;
    GVariant* path = nullptr;
    g_variant_get(menu, "(v)", &path);
    EXPECT_STREQ(g_variant_get_string(path, nullptr), "/MenuBar");
    g_variant_unref(path);
    g_variant_unref(menu);
    GVariant* layout =
        CallSync(bus_, item, "/MenuBar", "com.canonical.dbusmenu", "GetLayout",
                 g_variant_new("(ii@as)", 0, -1, g_variant_new_strv(nullptr, 0)), error);
    ASSERT_TRUE(layout) << error;
    std::vector<std::string> labels;
    GVariant* children = nullptr;
    g_variant_get(layout, "(u(ia{sv}@av))", nullptr, nullptr, nullptr, &children);
    for (gsize i = 0; i < g_variant_n_children(children); ++i) {
        GVariant* child = nullptr;
        g_variant_get_child(children, i, "v", &child);
        GVariant* properties = g_variant_get_child_value(child, 1);
        const gchar* label = nullptr;
        labels.emplace_back(g_variant_lookup(properties, "label", "&s", &label) ? label : "?");
        g_variant_unref(properties);
        g_variant_unref(child);
    }
    g_variant_unref(children);
    g_variant_unref(layout);
    EXPECT_EQ(labels, (std::vector<std::string>{"Show", "Close"}));

    // "Show", with the time of the click as a host sends it: the window back
    // in front.
    Click(item, 1, ServerTime());
    EXPECT_TRUE(PumpGtkUntil(
        [&] {
            return !Window().empty() && OutputOf({"xdotool", "getactivewindow"}) == window;
        },
        kWait))
        << "Show did not bring the window back to the front";

    // "Close" from the tray: the program ends with 0.
    item = MinimiseToTray(window);
    ASSERT_FALSE(item.empty());
    Click(item, 2, 0);
    int status = -1;
    EXPECT_TRUE(PumpGtkUntil([&] { return program_->Ended(milliseconds(0), status); }, kWait))
        << "the program still runs";
    EXPECT_EQ(status, 0);
}

} // namespace
