// The program on a Wayland session, as a process of its own: the hotkey is
// bound through the desktop portal (the installed front end with the tests'
// backend double, on a bus of the test's own), the portal's press looks the
// selection up, and the X grab stands in wherever the portal does not bind.
#include "forms/utf8.h"
#include "hotkey/gtk/global_shortcuts_portal.h"
#include "hotkey/hotkey_manager.h"
#include "lookup/addresses.h"
#include "tests/gtk/support/child_program.h"
#include "tests/gtk/support/gtk_virtual_display.h"
#include "tests/gtk/support/local_http_server.h"
#include "tests/gtk/support/portal_desktop.h"

#include <gtest/gtest.h>

#include <gtk/gtk.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <tuple>
#include <vector>

#ifndef GLOBAL_SHORTCUTS_BACKEND
#error "GLOBAL_SHORTCUTS_BACKEND: the path of the backend program"
#endif

namespace {

using std::chrono::milliseconds;
using testsupport::Backend;
using testsupport::ChildProgram;
using testsupport::LinesOf;
using testsupport::PortalDesktop;
using testsupport::PressKey;
using testsupport::PumpGtkFor;
using testsupport::PumpGtkUntil;

constexpr milliseconds kWait{15000};
const std::string kCaption = "Brindel Tovik Translator";

class ProgramOnWayland : public testing::Test {
  protected:
    static void SetUpTestSuite() {
        ASSERT_FALSE(testsupport::StartGtkOnVirtualDisplay(testsupport::Session::Desktop).empty());
        // The desktop's bus: the test's own, which starts nothing on demand,
        // so that no portal answers but the test's.
        static testsupport::TestBus bus;
        ASSERT_FALSE(bus.Address().empty());
        g_setenv("DBUS_SESSION_BUS_ADDRESS", bus.Address().c_str(), TRUE);
        ASSERT_NE(testsupport::Bus(), nullptr);
        g_dbus_connection_set_exit_on_close(testsupport::Bus(), FALSE);
    }

    void SetUp() override {
        char pattern[] = "/tmp/translator-test-XXXXXX";
        ASSERT_NE(mkdtemp(pattern), nullptr);
        folder_ = pattern;
        std::filesystem::copy_file(TRANSLATOR_EXECUTABLE, folder_ / "Translator");
        std::filesystem::create_directories(folder_ / "settings");
        std::ofstream(folder_ / "hotkey.txt") << "Ctrl+Alt+T\r\n";
    }
    void TearDown() override {
        program_.reset();
        std::filesystem::remove_all(folder_);
    }

    // The program on a Wayland session (XWayland's display being the
    // test's), with the local server as its web proxy.
    void Start() {
        program_ = std::make_unique<ChildProgram>(std::vector<std::string>{
            "env", "http_proxy=" + server_.Base(), "ASAN_OPTIONS=detect_leaks=0",
            "XDG_CONFIG_HOME=" + (folder_ / "settings").string(), "XDG_SESSION_TYPE=wayland",
            (folder_ / "Translator").string()});
    }
    // Whether the program shows its window.
    bool Shown() const {
        for (const auto& id : LinesOf({"xdotool", "search", "--onlyvisible", "--pid",
                                       std::to_string(program_->Pid())})) {
            const auto name = LinesOf({"xdotool", "getwindowname", id});
            if (!name.empty() && name.front().rfind(kCaption, 0) == 0) {
                return true;
            }
        }
        return false;
    }
    // Whether the X grab has let go of the hotkey: another client can take it.
    static bool XGrabFree() {
        THotKeyManager other;
        return other.RegisterGlobalHotKey(other.ParseHotKeyText("Ctrl+Alt+T", true)) != 0;
    }
    // Puts the text into the primary selection and waits for its look-up.
    void SelectText(const char* text) {
        gtk_clipboard_set_text(gtk_clipboard_get(GDK_SELECTION_PRIMARY), text, -1);
    }
    bool LookedUp(const std::string& escaped, std::size_t times = 1) {
        return server_.WaitForTarget(forms::ToUtf8(lookup::DictionaryBaseAddress) +
                                         "/?search=" + escaped,
                                     times, kWait, [] { PumpGtkFor(milliseconds(5)); });
    }

    std::filesystem::path folder_;
    testsupport::LocalHttpServer server_;
    std::unique_ptr<ChildProgram> program_;
};

TEST_F(ProgramOnWayland, TheHotKeyIsBoundThroughThePortalAndItsPressLooksUp) {
    PortalDesktop desktop(Backend::WithGlobalShortcuts, GLOBAL_SHORTCUTS_BACKEND);
    ASSERT_EQ(desktop.Problem(), "");
    Start();
    ASSERT_TRUE(PumpGtkUntil([&] { return Shown(); }, kWait));

    // One shortcut, with hotkey.txt's combination as the trigger preferred.
    ASSERT_TRUE(PumpGtkUntil([&] { return !desktop.Bindings().empty(); }, kWait));
    const auto bindings = desktop.Bindings();
    ASSERT_EQ(bindings.size(), 1u);
    EXPECT_EQ(std::get<1>(bindings[0]), hotkey::portal::kShortcutId);
    EXPECT_EQ(std::get<2>(bindings[0]), "Look up the selection");
    EXPECT_EQ(std::get<3>(bindings[0]), "CTRL+ALT+t");
    // Bound: the X grab lets go, so that a press comes once.
    EXPECT_TRUE(PumpGtkUntil([] { return XGrabFree(); }, kWait)) << "the X grab still holds it";

    // The portal's press looks the selection up and brings the window back.
    const std::string session = std::get<0>(bindings[0]);
    LinesOf({"xdotool", "search", "--onlyvisible", "--name", kCaption, "windowminimize", "--sync"});
    ASSERT_TRUE(PumpGtkUntil([&] { return !Shown(); }, kWait));
    SelectText("Haus");
    desktop.Activate(session, hotkey::portal::kShortcutId);
    EXPECT_TRUE(LookedUp("Haus")) << "seen: "
                                  << (server_.RequestCount() ? server_.RequestTargets().back()
                                                             : "nothing");
    EXPECT_TRUE(PumpGtkUntil([&] { return Shown(); }, kWait)) << "the window is not back";

    // The portal goes: the X grab holds the hotkey again, and its press works.
    desktop.EndFrontEnd();
    EXPECT_TRUE(PumpGtkUntil([] { return !XGrabFree(); }, kWait)) << "the X grab is not back";
    SelectText("Baum");
    PressKey("t", {"Control_L", "Alt_L"});
    EXPECT_TRUE(LookedUp("Baum"));
}

// No front end on the bus at all, or one whose desktop has no global-shortcuts
// backend running: the X grab keeps the hotkey, for X programs at least.
TEST_F(ProgramOnWayland, WithoutAPortalThatBindsTheXGrabKeepsTheHotKey) {
    for (const bool frontEnd : {false, true}) {
        SCOPED_TRACE(frontEnd ? "a front end without a backend" : "no portal");
        std::unique_ptr<PortalDesktop> desktop;
        if (frontEnd) {
            desktop = std::make_unique<PortalDesktop>(Backend::Missing, GLOBAL_SHORTCUTS_BACKEND);
            ASSERT_EQ(desktop->Problem(), "");
        }
        Start();
        ASSERT_TRUE(PumpGtkUntil([&] { return Shown(); }, kWait));
        PumpGtkFor(milliseconds(1000)); // the portal's answer, if any, has come
        EXPECT_FALSE(XGrabFree());
        const std::size_t before = server_.RequestCount();
        SelectText("Wald");
        PressKey("t", {"Control_L", "Alt_L"});
        EXPECT_TRUE(LookedUp("Wald", frontEnd ? 2 : 1))
            << "seen " << server_.RequestCount() - before << " new requests";
        program_.reset();
    }
}

} // namespace
