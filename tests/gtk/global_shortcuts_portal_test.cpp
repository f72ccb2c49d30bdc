// The hotkey through the desktop portal: the installed portal front end with a backend of the
// test's own, on a session bus of the test's own.
#include <gtest/gtest.h>

#include "hotkey/gtk/global_shortcuts_portal.h"
#include "tests/gtk/support/child_program.h"
#include "tests/gtk/support/portal_desktop.h"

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
using testsupport::Backend;
using testsupport::Bus;
using testsupport::ChildProgram;
using testsupport::PortalDesktop;
using testsupport::RunFor;
using testsupport::RunUntil;
using testsupport::TestBus;
using testsupport::VariantPtr;
using namespace std::chrono_literals;

// The application id passed to every GlobalShortcutsPortal these tests make, both in Client and in
// MayBeDestroyedFromItsOwnCallbacks.
constexpr char kDesktopId[] = "example.brindeltovik.Translator";

// A client of the portal and what it reported.
struct Client {
    // The callbacks capture this and touch activations and results, which are declared before
    // portal and so exist before it is built; portal is also destroyed first, so its last reports
    // still find them.
    explicit Client(std::string trigger = "CTRL+SHIFT+y",
                    PortalTimeouts timeouts = {1000ms, 1000ms})
        : portal(
              kDesktopId, std::move(trigger), [this] { ++activations; },
              [this](bool bound, std::string why) { results.emplace_back(bound, std::move(why)); },
              timeouts) {}

    // Starts and waits for the first result: whether it came.
    bool StartAndWait(std::chrono::milliseconds bound = 5s) {
        // Results are appended only by the result callback, so waiting for a non-empty list waits
        // for the first report, whether it bound or failed, up to the bound.
        portal.Start();
        return RunUntil([this] { return !results.empty(); }, bound);
    }
    // True only for exactly one report that succeeded: a later second report, such as the binding
    // going away, makes it false.
    bool Bound() const { return results.size() == 1 && results[0].first; }

    int activations = 0;
    std::vector<std::pair<bool, std::string>> results;
    GlobalShortcutsPortal portal;
};

// The portal and its sessions are driven through the main loop by RunUntil and RunFor; every test
// here shares the session bus set up once below.
class GlobalShortcutsPortalTest : public ::testing::Test {
  protected:
    // One bus for the process, as the process's shared connection is to one
    // bus; it ends when the process does.
    static void SetUpTestSuite() {
        // A function-local static: made on the first SetUpTestSuite call and kept to the end of
        // the process, so every suite in the process shares this bus.
        static TestBus bus;
        // Set before the first Bus() call, so that the shared connection goes to this bus rather
        // than the user's.
        g_setenv("DBUS_SESSION_BUS_ADDRESS", bus.Address().c_str(), TRUE);
        ASSERT_NE(Bus(), nullptr) << "no session bus of the test's own";
        // The bus ends before the connection: that must not end the process.
        g_dbus_connection_set_exit_on_close(Bus(), FALSE);
    }
};

TEST_F(GlobalShortcutsPortalTest, BindsOneShortcutWithOurTriggerAndDescription) {
    PortalDesktop desktop(Backend::WithGlobalShortcuts, GLOBAL_SHORTCUTS_BACKEND);
    ASSERT_EQ(desktop.Problem(), "");
    // As these tests use it: the first argument is whether the desktop answers at all, the second
    // the bind response code, the third the trigger the desktop reports as bound.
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
    // The binding's fourth field is the trigger we asked for, which is kept even though the
    // desktop chose another.
    EXPECT_EQ(std::get<3>(bindings[0]), "CTRL+SHIFT+y");
}

// An empty trigger reaches the desktop as an empty preferred trigger, and the binding still
// succeeds.
TEST_F(GlobalShortcutsPortalTest, AsksForNoTriggerWithoutOne) {
    PortalDesktop desktop(Backend::WithGlobalShortcuts, GLOBAL_SHORTCUTS_BACKEND);
    ASSERT_EQ(desktop.Problem(), "");
    Client client("");

    ASSERT_TRUE(client.StartAndWait());
    ASSERT_TRUE(client.Bound()) << client.results[0].second;
    const auto bindings = desktop.Bindings();
    ASSERT_EQ(bindings.size(), 1u);
    EXPECT_EQ(std::get<3>(bindings[0]), "");
}

TEST_F(GlobalShortcutsPortalTest, AnActivationRunsTheHotkeyOfItsOwnSessionAndShortcutOnly) {
    PortalDesktop desktop(Backend::WithGlobalShortcuts, GLOBAL_SHORTCUTS_BACKEND);
    ASSERT_EQ(desktop.Problem(), "");
    // Two clients on one connection: the portal sends each session's
    // activations to that connection, so each client must pick its own.
    Client first;
    // Both clients are made with the same defaults, so only their session handles tell their
    // activations apart.
    Client second;
    ASSERT_TRUE(first.StartAndWait());
    ASSERT_TRUE(second.StartAndWait());
    ASSERT_TRUE(first.Bound() && second.Bound());
    ASSERT_NE(first.portal.SessionHandle(), second.portal.SessionHandle());

    desktop.Activate(first.portal.SessionHandle(), hotkey::portal::kShortcutId);
    EXPECT_TRUE(RunUntil([&] { return first.activations > 0; }, 5s));
    // The wait gives a stray activation time to reach the second client before the counts are
    // checked.
    RunFor(300ms);
    EXPECT_EQ(first.activations, 1);
    EXPECT_EQ(second.activations, 0);

    // A shortcut id other than ours on the first session must not count as a press.
    desktop.Activate(first.portal.SessionHandle(), "another-shortcut");
    desktop.Activate(second.portal.SessionHandle(), hotkey::portal::kShortcutId);
    EXPECT_TRUE(RunUntil([&] { return second.activations > 0; }, 5s));
    RunFor(300ms);
    EXPECT_EQ(first.activations, 1);
    EXPECT_EQ(second.activations, 1);
}

TEST_F(GlobalShortcutsPortalTest, ClosesItsSessionWhenDestroyed) {
    PortalDesktop desktop(Backend::WithGlobalShortcuts, GLOBAL_SHORTCUTS_BACKEND);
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
        // Held by pointer so a case may have no desktop at all; it is destroyed at the end of each
        // iteration, before the next case starts.
        std::unique_ptr<PortalDesktop> desktop;
        if (c.backend) {
            desktop = std::make_unique<PortalDesktop>(*c.backend, GLOBAL_SHORTCUTS_BACKEND);
            ASSERT_EQ(desktop->Problem(), "");
            // Only the backend with global shortcuts takes Behave; bindResponse 1 declines and 2
            // fails the bind.
            if (*c.backend == Backend::WithGlobalShortcuts) {
                desktop->Behave(true, c.bindResponse, "");
            }
        } else {
            // The first case relies on nothing else owning the portal name on the bus.
            ASSERT_EQ(testsupport::OwnerOf(testsupport::kPortalName), "");
        }
        Client client;
        const auto start = std::chrono::steady_clock::now();

        ASSERT_TRUE(client.StartAndWait());
        // Well before the timeouts (1 s): the portal said no.
        EXPECT_LT(std::chrono::steady_clock::now() - start, 900ms);
        ASSERT_EQ(client.results.size(), 1u);
        EXPECT_FALSE(client.results[0].first);
        // rfind with position 0 tests for a prefix, since some reasons, such as the one for a
        // portal without global shortcuts, go on past the text given.
        EXPECT_EQ(client.results[0].second.rfind(c.why, 0), 0u) << client.results[0].second;
        EXPECT_EQ(client.portal.SessionHandle(), "");
        // An empty optional compares unequal to the enum, so only the cases with a shortcut
        // backend check sessions.
        if (c.backend == Backend::WithGlobalShortcuts) {
            // The session made for nothing is closed again.
            EXPECT_EQ(desktop->Sessions().size(), 1u);
            // The one session CreateSession made is closed after the bind failed, so the closed
            // list comes to equal the opened one.
            EXPECT_TRUE(
                RunUntil([&] { return desktop->ClosedSessions() == desktop->Sessions(); }, 5s));
        }
    }
}

TEST_F(GlobalShortcutsPortalTest, ReportsNoBindingWhenThePortalNeverAnswers) {
    PortalDesktop desktop(Backend::WithGlobalShortcuts, GLOBAL_SHORTCUTS_BACKEND);
    ASSERT_EQ(desktop.Problem(), "");
    desktop.Behave(false, 0, "");
    // Both timeouts are 700 ms, so the report must come no sooner than that and well before 1500
    // ms.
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
    PortalDesktop desktop(Backend::WithGlobalShortcuts, GLOBAL_SHORTCUTS_BACKEND);
    ASSERT_EQ(desktop.Problem(), "");
    Client client;
    ASSERT_TRUE(client.StartAndWait());
    ASSERT_TRUE(client.Bound()) << client.results[0].second;

    // The front end leaving the bus must turn into a second, failed report without any call from
    // the client.
    desktop.EndFrontEnd();
    ASSERT_TRUE(RunUntil([&] { return client.results.size() == 2; }, 5s));
    EXPECT_FALSE(client.results[1].first);
    EXPECT_EQ(client.results[1].second, "the desktop portal left the session bus");
}

TEST_F(GlobalShortcutsPortalTest, ReportsTheBindingGoneWhenTheDesktopEndsTheSession) {
    PortalDesktop desktop(Backend::WithGlobalShortcuts, GLOBAL_SHORTCUTS_BACKEND);
    ASSERT_EQ(desktop.Problem(), "");
    Client client;
    ASSERT_TRUE(client.StartAndWait());
    ASSERT_TRUE(client.Bound()) << client.results[0].second;

    // After the desktop ends the session, the client also forgets its handle.
    desktop.EndSession(client.portal.SessionHandle());
    ASSERT_TRUE(RunUntil([&] { return client.results.size() == 2; }, 5s));
    EXPECT_FALSE(client.results[1].first);
    EXPECT_EQ(client.results[1].second, "the desktop closed the session");
    EXPECT_EQ(client.portal.SessionHandle(), "");
}

// The caller may drop the portal from its callbacks, e.g. to take the hotkey
// another way: nothing of it may be used after them.
TEST_F(GlobalShortcutsPortalTest, MayBeDestroyedFromItsOwnCallbacks) {
    PortalDesktop desktop(Backend::WithGlobalShortcuts, GLOBAL_SHORTCUTS_BACKEND);
    ASSERT_EQ(desktop.Problem(), "");
    // Held by pointer so the callbacks can destroy the portal while it is calling them.
    std::unique_ptr<GlobalShortcutsPortal> portal;
    int results = 0;
    int presses = 0;
    // Assigning a new portal destroys the one before, which in each phase below is already null.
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
              // Destroying the portal inside its own result callback must not crash, and it still
              // closes its session.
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
    // Restored so the third portal can bind.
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
            // The portal is still alive here; its handle is kept for the activations below.
            session = portal->SessionHandle();
        });
    ASSERT_TRUE(RunUntil([&] { return results == 3; }, 5s));
    ASSERT_NE(session, "");
    // Two presses on the same session: the first destroys the portal, so the second must find no
    // callback to run.
    desktop.Activate(session, hotkey::portal::kShortcutId);
    desktop.Activate(session, hotkey::portal::kShortcutId);
    EXPECT_TRUE(RunUntil([&] { return presses == 1; }, 5s));
    RunFor(300ms);
    EXPECT_EQ(presses, 1);
    // No further result is reported once the portal is gone.
    EXPECT_EQ(results, 3);
    EXPECT_EQ(portal, nullptr);
}

// Matching, as these cases show: the session type compares case-insensitively and whole, so
// "Wayland" counts and "waylandish" does not; a non-empty WAYLAND_DISPLAY counts even under "x11";
// an empty one does not.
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
        // Unset values are passed as null, and the message prints "(unset)" in their place so a
        // failing case can be identified.
        EXPECT_EQ(hotkey::portal::IsWaylandSession(c.sessionType, c.waylandDisplay), c.wayland)
            << (c.sessionType ? c.sessionType : "(unset)") << " / "
            << (c.waylandDisplay ? c.waylandDisplay : "(unset)");
    }
}

} // namespace
