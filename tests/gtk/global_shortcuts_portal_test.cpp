// The hotkey through the desktop portal: the installed portal front end with a backend of the
// test's own, on a session bus of the test's own.
#include <gtest/gtest.h>

#include "hotkey/gtk/global_shortcuts_portal.h"
#include "tests/gtk/support/child_program.h"

#include <gio/gio.h>
#include <glib/gstdio.h>

#include <chrono>
#include <fstream>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <thread>
#include <tuple>
#include <vector>

#ifndef GLOBAL_SHORTCUTS_BACKEND
#error "GLOBAL_SHORTCUTS_BACKEND: the path of the backend program"
#endif

namespace {

using hotkey::portal::GlobalShortcutsPortal;
using hotkey::portal::PortalTimeouts;
using testsupport::ChildProgram;
using namespace std::chrono_literals;

constexpr char kFrontEnd[] = "/usr/libexec/xdg-desktop-portal";
constexpr char kPortalName[] = "org.freedesktop.portal.Desktop";
constexpr char kBackendName[] = "org.freedesktop.impl.portal.desktop.translatortest";
constexpr char kBackendPath[] = "/org/freedesktop/portal/desktop";
constexpr char kControl[] = "example.brindeltovik.Translator.ShortcutsBackendDouble";
constexpr char kDesktopId[] = "example.brindeltovik.Translator";

struct VariantUnref {
    void operator()(GVariant* value) const { g_variant_unref(value); }
};
using VariantPtr = std::unique_ptr<GVariant, VariantUnref>;

struct ObjectUnref {
    void operator()(gpointer object) const { g_object_unref(object); }
};

// Runs the main loop until `done` holds or the bound passes; whether it holds.
bool RunUntil(const std::function<bool()>& done, std::chrono::milliseconds bound) {
    const auto deadline = std::chrono::steady_clock::now() + bound;
    while (!done()) {
        if (std::chrono::steady_clock::now() >= deadline) {
            return false;
        }
        if (!g_main_context_iteration(nullptr, FALSE)) {
            std::this_thread::sleep_for(2ms);
        }
    }
    return true;
}

// Runs the main loop for a while, for what should not come.
void RunFor(std::chrono::milliseconds time) {
    RunUntil([] { return false; }, time);
}

GDBusConnection* Bus() {
    static std::unique_ptr<GDBusConnection, ObjectUnref> bus(
        g_bus_get_sync(G_BUS_TYPE_SESSION, nullptr, nullptr));
    return bus.get();
}

std::string OwnerOf(const char* name) {
    const VariantPtr reply(g_dbus_connection_call_sync(
        Bus(), "org.freedesktop.DBus", "/org/freedesktop/DBus", "org.freedesktop.DBus",
        "GetNameOwner", g_variant_new("(s)", name), G_VARIANT_TYPE("(s)"), G_DBUS_CALL_FLAGS_NONE,
        1000, nullptr, nullptr));
    const gchar* owner = nullptr;
    if (reply) {
        g_variant_get(reply.get(), "(&s)", &owner);
    }
    return owner ? owner : "";
}

bool WaitForOwner(const char* name, bool owned) {
    return RunUntil([&] { return OwnerOf(name).empty() != owned; }, 5s);
}

// A folder of the test's own, removed with its files.
class TempDir {
  public:
    TempDir() {
        gchar* path = g_dir_make_tmp("translator-portal-XXXXXX", nullptr);
        path_ = path ? path : "";
        g_free(path);
    }
    ~TempDir() {
        for (const std::string& file : files_) {
            g_remove(file.c_str());
        }
        g_rmdir(path_.c_str());
    }
    TempDir(const TempDir&) = delete;
    TempDir& operator=(const TempDir&) = delete;
    const std::string& Path() const { return path_; }
    std::string Write(const std::string& name, const std::string& text) {
        const std::string file = path_ + "/" + name;
        std::ofstream(file) << text;
        files_.push_back(file);
        return file;
    }

  private:
    std::string path_;
    std::vector<std::string> files_;
};

// A session bus with nothing to start on demand, so that no portal comes but
// the test's.
class TestBus {
  public:
    TestBus() {
        const std::string config = dir_.Write("bus.conf", R"(<!DOCTYPE busconfig PUBLIC
 "-//freedesktop//DTD D-Bus Bus Configuration 1.0//EN"
 "http://www.freedesktop.org/standards/dbus/1.0/busconfig.dtd">
<busconfig>
  <type>session</type>
  <listen>unix:tmpdir=/tmp</listen>
  <policy context="default">
    <allow send_destination="*" eavesdrop="true"/>
    <allow eavesdrop="true"/>
    <allow own="*"/>
  </policy>
</busconfig>
)");
        // The bus ends with the test even when the test dies: the front end
        // and the backend on it end with the bus.
        daemon_ = std::make_unique<ChildProgram>(
            std::vector<std::string>{"setpriv", "--pdeathsig", "TERM", "--", "dbus-daemon",
                                     "--config-file=" + config, "--nofork", "--print-address=1"});
        address_ = daemon_->ReadLine(5s);
    }
    const std::string& Address() const { return address_; }

  private:
    TempDir dir_;
    std::unique_ptr<ChildProgram> daemon_;
    std::string address_;
};

// The desktop's backend: ours serving global shortcuts, ours named for
// another portal only, or named for global shortcuts but not running.
enum class Backend { WithGlobalShortcuts, WithoutGlobalShortcuts, Missing };

// The portal's front end as installed, with our backend as the desktop's.
class PortalDesktop {
  public:
    explicit PortalDesktop(Backend kind) {
        const char* interfaces = kind == Backend::WithoutGlobalShortcuts
                                     ? "org.freedesktop.impl.portal.Inhibit;"
                                     : "org.freedesktop.impl.portal.GlobalShortcuts;";
        dir_.Write("translatortest.portal", std::string("[portal]\nDBusName=") + kBackendName +
                                                "\nInterfaces=" + interfaces +
                                                "\nUseIn=TranslatorTest\n");
        if (kind != Backend::Missing) {
            backend_ = std::make_unique<ChildProgram>(
                std::vector<std::string>{GLOBAL_SHORTCUTS_BACKEND, kBackendName});
            backendReady_ = backend_->ReadLine(5s) == "ready";
        }
        g_setenv("XDG_DESKTOP_PORTAL_DIR", dir_.Path().c_str(), TRUE);
        g_setenv("XDG_CURRENT_DESKTOP", "TranslatorTest", TRUE);
        frontEnd_ = std::make_unique<ChildProgram>(std::vector<std::string>{kFrontEnd});
        frontEndReady_ = WaitForOwner(kPortalName, true);
    }
    ~PortalDesktop() { EndFrontEnd(); }
    PortalDesktop(const PortalDesktop&) = delete;
    PortalDesktop& operator=(const PortalDesktop&) = delete;

    // Empty when the backend and the front end are on the bus, else what is not.
    std::string Problem() const {
        if (backend_ && !backendReady_) {
            return "the backend did not take its name on the bus";
        }
        return frontEndReady_ ? "" : std::string(kFrontEnd) + " did not take its name on the bus";
    }

    // Ends the front end; the backend stays until the desktop goes.
    void EndFrontEnd() {
        if (frontEnd_) {
            frontEnd_.reset();
            WaitForOwner(kPortalName, false);
        }
    }

    // A call of the backend's control interface; its reply, or null.
    VariantPtr Control(const char* method, GVariant* parameters = nullptr) {
        return VariantPtr(g_dbus_connection_call_sync(
            Bus(), kBackendName, kBackendPath, kControl, method, parameters, nullptr,
            G_DBUS_CALL_FLAGS_NONE, 5000, nullptr, nullptr));
    }

    void Activate(const std::string& session, const char* id) {
        ASSERT_TRUE(Control("Activate", g_variant_new("(os)", session.c_str(), id)));
    }

    void EndSession(const std::string& session) {
        ASSERT_TRUE(Control("EndSession", g_variant_new("(o)", session.c_str())));
    }

    void Behave(bool answerSessions, guint32 bindResponse, const char* triggerDescription) {
        ASSERT_TRUE(Control(
            "Behave", g_variant_new("(bus)", answerSessions, bindResponse, triggerDescription)));
    }

    // Each shortcut the backend was asked to bind: session, id, description, trigger.
    std::vector<std::tuple<std::string, std::string, std::string, std::string>> Bindings() {
        std::vector<std::tuple<std::string, std::string, std::string, std::string>> list;
        const VariantPtr reply = Control("Bindings");
        if (reply) {
            GVariantIter* iter = nullptr;
            g_variant_get(reply.get(), "(a(osss))", &iter);
            const gchar *session, *id, *description, *trigger;
            while (g_variant_iter_next(iter, "(&o&s&s&s)", &session, &id, &description, &trigger)) {
                list.emplace_back(session, id, description, trigger);
            }
            g_variant_iter_free(iter);
        }
        return list;
    }

    // The handles of the sessions made, in order.
    std::vector<std::string> Sessions() {
        std::vector<std::string> list;
        const VariantPtr reply = Control("Sessions");
        if (reply) {
            GVariantIter* iter = nullptr;
            g_variant_get(reply.get(), "(a(os))", &iter);
            const gchar* handle = nullptr;
            while (g_variant_iter_next(iter, "(&o&s)", &handle, nullptr)) {
                list.emplace_back(handle);
            }
            g_variant_iter_free(iter);
        }
        return list;
    }

    // The handles of the sessions closed, in order.
    std::vector<std::string> ClosedSessions() {
        std::vector<std::string> list;
        const VariantPtr reply = Control("ClosedSessions");
        if (reply) {
            GVariantIter* iter = nullptr;
            g_variant_get(reply.get(), "(ao)", &iter);
            const gchar* handle = nullptr;
            while (g_variant_iter_next(iter, "&o", &handle)) {
                list.emplace_back(handle);
            }
            g_variant_iter_free(iter);
        }
        return list;
    }

  private:
    TempDir dir_;
    std::unique_ptr<ChildProgram> backend_;
    std::unique_ptr<ChildProgram> frontEnd_;
    bool backendReady_ = false;
    bool frontEndReady_ = false;
};

// A client of the portal and what it reported.
struct Client {
    explicit Client(std::string trigger = "CTRL+SHIFT+y",
                    PortalTimeouts timeouts = {1000ms, 1000ms})
        : portal(
              kDesktopId, std::move(trigger), [this] { ++activations; },
              [this](bool bound, std::string why) { results.emplace_back(bound, std::move(why)); },
              timeouts) {}

    // Starts and waits for the first result: whether it came.
    bool StartAndWait(std::chrono::milliseconds bound = 5s) {
        portal.Start();
        return RunUntil([this] { return !results.empty(); }, bound);
    }
    bool Bound() const { return results.size() == 1 && results[0].first; }

    int activations = 0;
    std::vector<std::pair<bool, std::string>> results;
    GlobalShortcutsPortal portal;
};

class GlobalShortcutsPortalTest : public ::testing::Test {
  protected:
    // One bus for the process, as the process's shared connection is to one
    // bus; it ends when the process does.
    static void SetUpTestSuite() {
        static TestBus bus;
        g_setenv("DBUS_SESSION_BUS_ADDRESS", bus.Address().c_str(), TRUE);
        ASSERT_NE(Bus(), nullptr) << "no session bus of the test's own";
        // The bus ends before the connection: that must not end the process.
        g_dbus_connection_set_exit_on_close(Bus(), FALSE);
    }
};

TEST_F(GlobalShortcutsPortalTest, BindsOneShortcutWithOurTriggerAndDescription) {
    PortalDesktop desktop(Backend::WithGlobalShortcuts);
    ASSERT_EQ(desktop.Problem(), "");
    desktop.Behave(true, 0, "Meta+Y");
    Client client("CTRL+SHIFT+y");

    ASSERT_TRUE(client.StartAndWait());
    ASSERT_TRUE(client.Bound()) << client.results[0].second;
    // The desktop's trigger stands, whatever we preferred.
    EXPECT_EQ(client.results[0].second, "bound to Meta+Y");
    ASSERT_FALSE(client.portal.SessionHandle().empty());
    EXPECT_EQ(desktop.Sessions(), std::vector<std::string>{client.portal.SessionHandle()});
    const auto bindings = desktop.Bindings();
    ASSERT_EQ(bindings.size(), 1u);
    EXPECT_EQ(std::get<0>(bindings[0]), client.portal.SessionHandle());
    EXPECT_EQ(std::get<1>(bindings[0]), hotkey::portal::kShortcutId);
    EXPECT_EQ(std::get<2>(bindings[0]), "Look up the selection");
    EXPECT_EQ(std::get<3>(bindings[0]), "CTRL+SHIFT+y");
}

TEST_F(GlobalShortcutsPortalTest, AsksForNoTriggerWithoutOne) {
    PortalDesktop desktop(Backend::WithGlobalShortcuts);
    ASSERT_EQ(desktop.Problem(), "");
    Client client("");

    ASSERT_TRUE(client.StartAndWait());
    ASSERT_TRUE(client.Bound()) << client.results[0].second;
    const auto bindings = desktop.Bindings();
    ASSERT_EQ(bindings.size(), 1u);
    EXPECT_EQ(std::get<3>(bindings[0]), "");
}

TEST_F(GlobalShortcutsPortalTest, AnActivationRunsTheHotkeyOfItsOwnSessionAndShortcutOnly) {
    PortalDesktop desktop(Backend::WithGlobalShortcuts);
    ASSERT_EQ(desktop.Problem(), "");
    // Two clients on one connection: the portal sends each session's
    // activations to that connection, so each client must pick its own.
    Client first;
    Client second;
    ASSERT_TRUE(first.StartAndWait());
    ASSERT_TRUE(second.StartAndWait());
    ASSERT_TRUE(first.Bound() && second.Bound());
    ASSERT_NE(first.portal.SessionHandle(), second.portal.SessionHandle());

    desktop.Activate(first.portal.SessionHandle(), hotkey::portal::kShortcutId);
    EXPECT_TRUE(RunUntil([&] { return first.activations > 0; }, 5s));
    RunFor(300ms);
    EXPECT_EQ(first.activations, 1);
    EXPECT_EQ(second.activations, 0);

    desktop.Activate(first.portal.SessionHandle(), "another-shortcut");
    desktop.Activate(second.portal.SessionHandle(), hotkey::portal::kShortcutId);
    EXPECT_TRUE(RunUntil([&] { return second.activations > 0; }, 5s));
    RunFor(300ms);
    EXPECT_EQ(first.activations, 1);
    EXPECT_EQ(second.activations, 1);
}

TEST_F(GlobalShortcutsPortalTest, ClosesItsSessionWhenDestroyed) {
    PortalDesktop desktop(Backend::WithGlobalShortcuts);
    ASSERT_EQ(desktop.Problem(), "");
    std::string session;
    {
        Client client;
        ASSERT_TRUE(client.StartAndWait());
        ASSERT_TRUE(client.Bound()) << client.results[0].second;
        session = client.portal.SessionHandle();
        EXPECT_TRUE(desktop.ClosedSessions().empty());
    }
    EXPECT_TRUE(RunUntil([&] { return !desktop.ClosedSessions().empty(); }, 5s));
    EXPECT_EQ(desktop.ClosedSessions(), std::vector<std::string>{session});
}

TEST_F(GlobalShortcutsPortalTest, ReportsNoBindingAtOnceWhereThePortalCannotBind) {
    const struct {
        const char* name;
        std::optional<Backend> backend; // none: no portal on the bus
        guint32 bindResponse;
        const char* why;
    } cases[] = {
        {"no portal", std::nullopt, 0, "no desktop portal on the session bus"},
        {"a portal without global shortcuts", Backend::WithoutGlobalShortcuts, 0,
         "the desktop portal offers no global shortcuts: "},
        {"a desktop whose backend is not running", Backend::Missing, 0,
         "the desktop portal refused a session (response 2)"},
        {"a desktop that declines", Backend::WithGlobalShortcuts, 1, "the shortcut was declined"},
        {"a desktop that fails to bind", Backend::WithGlobalShortcuts, 2,
         "the desktop portal did not bind the shortcut (response 2)"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        std::unique_ptr<PortalDesktop> desktop;
        if (c.backend) {
            desktop = std::make_unique<PortalDesktop>(*c.backend);
            ASSERT_EQ(desktop->Problem(), "");
            if (*c.backend == Backend::WithGlobalShortcuts) {
                desktop->Behave(true, c.bindResponse, "");
            }
        } else {
            ASSERT_EQ(OwnerOf(kPortalName), "");
        }
        Client client;
        const auto start = std::chrono::steady_clock::now();

        ASSERT_TRUE(client.StartAndWait());
        // Well before the timeouts (1 s): the portal said no.
        EXPECT_LT(std::chrono::steady_clock::now() - start, 900ms);
        ASSERT_EQ(client.results.size(), 1u);
        EXPECT_FALSE(client.results[0].first);
        EXPECT_EQ(client.results[0].second.rfind(c.why, 0), 0u) << client.results[0].second;
        EXPECT_EQ(client.portal.SessionHandle(), "");
        if (c.backend == Backend::WithGlobalShortcuts) {
            // The session made for nothing is closed again.
            EXPECT_EQ(desktop->Sessions().size(), 1u);
            EXPECT_TRUE(
                RunUntil([&] { return desktop->ClosedSessions() == desktop->Sessions(); }, 5s));
        }
    }
}

TEST_F(GlobalShortcutsPortalTest, ReportsNoBindingWhenThePortalNeverAnswers) {
    PortalDesktop desktop(Backend::WithGlobalShortcuts);
    ASSERT_EQ(desktop.Problem(), "");
    desktop.Behave(false, 0, "");
    Client client("CTRL+SHIFT+y", {700ms, 700ms});
    const auto start = std::chrono::steady_clock::now();

    ASSERT_TRUE(client.StartAndWait());
    const auto took = std::chrono::steady_clock::now() - start;
    EXPECT_GE(took, 700ms);
    EXPECT_LT(took, 1500ms);
    ASSERT_EQ(client.results.size(), 1u);
    EXPECT_FALSE(client.results[0].first);
    EXPECT_EQ(client.results[0].second,
              "the desktop portal did not answer CreateSession within 700 ms");
    // Nothing comes later, nor any press.
    desktop.Behave(true, 0, "");
    RunFor(300ms);
    EXPECT_EQ(client.results.size(), 1u);
}

TEST_F(GlobalShortcutsPortalTest, ReportsTheBindingGoneWhenThePortalLeavesTheBus) {
    PortalDesktop desktop(Backend::WithGlobalShortcuts);
    ASSERT_EQ(desktop.Problem(), "");
    Client client;
    ASSERT_TRUE(client.StartAndWait());
    ASSERT_TRUE(client.Bound()) << client.results[0].second;

    desktop.EndFrontEnd();
    ASSERT_TRUE(RunUntil([&] { return client.results.size() == 2; }, 5s));
    EXPECT_FALSE(client.results[1].first);
    EXPECT_EQ(client.results[1].second, "the desktop portal left the session bus");
}

TEST_F(GlobalShortcutsPortalTest, ReportsTheBindingGoneWhenTheDesktopEndsTheSession) {
    PortalDesktop desktop(Backend::WithGlobalShortcuts);
    ASSERT_EQ(desktop.Problem(), "");
    Client client;
    ASSERT_TRUE(client.StartAndWait());
    ASSERT_TRUE(client.Bound()) << client.results[0].second;

    desktop.EndSession(client.portal.SessionHandle());
    ASSERT_TRUE(RunUntil([&] { return client.results.size() == 2; }, 5s));
    EXPECT_FALSE(client.results[1].first);
    EXPECT_EQ(client.results[1].second, "the desktop closed the session");
    EXPECT_EQ(client.portal.SessionHandle(), "");
}

// The caller may drop the portal from its callbacks, e.g. to take the hotkey
// another way: nothing of it may be used after them.
TEST_F(GlobalShortcutsPortalTest, MayBeDestroyedFromItsOwnCallbacks) {
    PortalDesktop desktop(Backend::WithGlobalShortcuts);
    ASSERT_EQ(desktop.Problem(), "");
    std::unique_ptr<GlobalShortcutsPortal> portal;
    int results = 0;
    int presses = 0;
    const auto start = [&](std::function<void()> onActivated,
                           std::function<void(bool, std::string)> onResult) {
        portal = std::make_unique<GlobalShortcutsPortal>(
            kDesktopId, "CTRL+y", std::move(onActivated), std::move(onResult),
            PortalTimeouts{500ms, 500ms});
        portal->Start();
    };

    // On being bound: the session goes with it.
    start([] {},
          [&](bool, std::string) {
              ++results;
              portal.reset();
          });
    ASSERT_TRUE(RunUntil([&] { return results == 1; }, 5s));
    EXPECT_EQ(portal, nullptr);
    EXPECT_TRUE(RunUntil([&] { return desktop.ClosedSessions().size() == 1; }, 5s));

    // On failing when the portal does not answer in time.
    desktop.Behave(false, 0, "");
    start([] {},
          [&](bool, std::string) {
              ++results;
              portal.reset();
          });
    ASSERT_TRUE(RunUntil([&] { return results == 2; }, 5s));
    EXPECT_EQ(portal, nullptr);
    desktop.Behave(true, 0, "");

    // On a press: a second press finds nothing.
    std::string session;
    start(
        [&] {
            ++presses;
            portal.reset();
        },
        [&](bool, std::string) {
            ++results;
            session = portal->SessionHandle();
        });
    ASSERT_TRUE(RunUntil([&] { return results == 3; }, 5s));
    ASSERT_NE(session, "");
    desktop.Activate(session, hotkey::portal::kShortcutId);
    desktop.Activate(session, hotkey::portal::kShortcutId);
    EXPECT_TRUE(RunUntil([&] { return presses == 1; }, 5s));
    RunFor(300ms);
    EXPECT_EQ(presses, 1);
    EXPECT_EQ(results, 3);
    EXPECT_EQ(portal, nullptr);
}

TEST(WaylandSession, IsToldByTheSessionTypeOrAWaylandDisplay) {
    const struct {
        const char* sessionType;
        const char* waylandDisplay;
        bool wayland;
    } cases[] = {
        {"wayland", nullptr, true}, {"Wayland", "", true},     {nullptr, "wayland-0", true},
        {"x11", "wayland-0", true}, {"x11", nullptr, false},   {"tty", "", false},
        {nullptr, nullptr, false},  {"waylandish", "", false},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(hotkey::portal::IsWaylandSession(c.sessionType, c.waylandDisplay), c.wayland)
            << (c.sessionType ? c.sessionType : "(unset)") << " / "
            << (c.waylandDisplay ? c.waylandDisplay : "(unset)");
    }
}

} // namespace
