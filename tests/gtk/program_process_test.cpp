// The program on Linux as a process of its own, on the test's desktop: the
// hotkey from hotkey.txt beside it looks up another program's selection and
// brings the window to the front; a second copy runs without the hotkey; a
// wrong hotkey is told; every way of closing ends with exit code 0 and frees
// the hotkey.
#include "forms/utf8.h"
#include "hotkey/hotkey_manager.h"
#include "lookup/addresses.h"
#include "tests/gtk/support/activation_watcher.h"
#include "tests/gtk/support/child_program.h"
#include "tests/gtk/support/gtk_virtual_display.h"
#include "tests/gtk/support/local_http_server.h"

#include <gtest/gtest.h>

#include <gdk/gdkx.h>

#include <signal.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace {

using std::chrono::milliseconds;
using testsupport::ChildProgram;
using testsupport::LinesOf;
using testsupport::OutputOf;
using testsupport::PressKey;
using testsupport::PumpGtkFor;
using testsupport::PumpGtkUntil;

constexpr milliseconds kWait{15000};
const std::string kCaption = "Brindel Tovik Translator";

// The program, copied into a folder of its own with a hotkey.txt beside it,
// started on the test's desktop with the local server as its web proxy.
class Program {
  public:
    // env: further NAME=value settings; args: the program's arguments. The
    // user's settings folder is one of the test's own, with no hotkey.txt
    // unless the test puts one there.
    Program(const std::filesystem::path& folder, const std::string& proxy,
            const std::vector<std::string>& env = {}, const std::vector<std::string>& args = {})
        : process_(CommandLine(folder, proxy, env, args)) {}
    static std::vector<std::string> CommandLine(const std::filesystem::path& folder,
                                                const std::string& proxy,
                                                const std::vector<std::string>& env,
                                                const std::vector<std::string>& args) {
        std::vector<std::string> line = {"env", "http_proxy=" + proxy,
                                         "ASAN_OPTIONS=detect_leaks=0",
                                         "XDG_CONFIG_HOME=" + (folder / "settings").string()};
        line.insert(line.end(), env.begin(), env.end());
        line.push_back((folder / "Translator").string());
        line.insert(line.end(), args.begin(), args.end());
        return line;
    }
    bool Started() const { return process_.Started(); }
    pid_t Pid() const { return process_.Pid(); }
    // The id of the program's visible window whose caption starts with the
    // text, or empty.
    std::string Window(const std::string& caption = kCaption) const {
        for (const auto& id :
             LinesOf({"xdotool", "search", "--onlyvisible", "--pid", std::to_string(Pid())})) {
            if (OutputOf({"xdotool", "getwindowname", id}).rfind(caption, 0) == 0) {
                return id;
            }
        }
        return {};
    }
    std::string WaitForWindow(const std::string& name = kCaption) const {
        std::string id;
        PumpGtkUntil([&] { return !(id = Window(name)).empty(); }, kWait);
        return id;
    }
    bool Ended(milliseconds bound, int& status) { return process_.Ended(bound, status); }
    // Whether the program has the web engine's library loaded.
    bool HasWebEngine() const {
        std::ifstream maps("/proc/" + std::to_string(Pid()) + "/maps");
        std::string line;
        while (std::getline(maps, line)) {
            if (line.find("libwebkit2gtk-4.1.so") != std::string::npos) {
                return true;
            }
        }
        return false;
    }

  private:
    ChildProgram process_;
};

class ProgramProcess : public testing::Test {
  protected:
    static void SetUpTestSuite() {
        ASSERT_FALSE(testsupport::StartGtkOnVirtualDisplay(testsupport::Session::Desktop).empty());
    }

    void SetUp() override {
        char pattern[] = "/tmp/translator-test-XXXXXX";
        ASSERT_NE(mkdtemp(pattern), nullptr);
        folder_ = pattern;
        std::filesystem::copy_file(TRANSLATOR_EXECUTABLE, folder_ / "Translator");
        std::filesystem::create_directories(folder_ / "settings" / "translator");
    }
    void TearDown() override { std::filesystem::remove_all(folder_); }

    void WriteHotKeyFile(const std::string& firstLine) {
        std::ofstream(folder_ / "hotkey.txt") << firstLine << "\r\n";
    }
    std::unique_ptr<Program> Start(const std::vector<std::string>& env = {},
                                   const std::vector<std::string>& args = {}) {
        return std::make_unique<Program>(folder_, server_.Base(), env, args);
    }
    // The look-up command with a startup id stamped with the X server's time
    // now: the program started with --look-up-selection.
    std::unique_ptr<Program> StartCommand() {
        // The server's time comes with a property change on a window that
        // hears of it: a toplevel of the test's, realized and never shown.
        static GtkWidget* const clock = [] {
            GtkWidget* window = gtk_window_new(GTK_WINDOW_TOPLEVEL);
            gtk_widget_realize(window);
            return window;
        }();
        const guint32 now = gdk_x11_get_server_time(gtk_widget_get_window(clock));
        lastStartupId_ =
            "test-launch-" + std::to_string(++launches_) + "_TIME" + std::to_string(now);
        return Start({"DESKTOP_STARTUP_ID=" + lastStartupId_}, {"--look-up-selection"});
    }
    // The address the local server sees for a look-up of the text.
    static std::string LookUpOf(const std::string& escapedText) {
        return forms::ToUtf8(lookup::DictionaryBaseAddress) + "/?search=" + escapedText;
    }
    bool ServerSaw(const std::string& target, std::size_t times) {
        return server_.WaitForTarget(target, times, kWait, [] { PumpGtkFor(milliseconds(5)); });
    }
    // The visible windows with the program's caption, of any process.
    static std::size_t ProgramWindows() {
        std::size_t count = 0;
        for (const auto& id : LinesOf({"xdotool", "search", "--onlyvisible", "--name", kCaption})) {
            count += OutputOf({"xdotool", "getwindowname", id}).rfind(kCaption, 0) == 0;
        }
        return count;
    }
    // Whether another program can take the combination now.
    static bool Free(const std::string& text) {
        THotKeyManager other;
        return other.RegisterGlobalHotKey(other.ParseHotKeyText(text, true)) != 0;
    }

    std::filesystem::path folder_;
    testsupport::LocalHttpServer server_;
    int launches_ = 0;
    std::string lastStartupId_; // the one StartCommand gave last
};

TEST_F(ProgramProcess, TheHotKeyLooksUpAnotherProgramsSelectionAndBringsTheWindowBack) {
    WriteHotKeyFile("Ctrl+Alt+T");
    auto program = Start();
    const std::string window = program->WaitForWindow();
    ASSERT_FALSE(window.empty());
    ASSERT_TRUE(PumpGtkUntil([] { return !Free("Ctrl+Alt+T"); }, kWait))
        << "the hotkey is not held";
    OutputOf({"xdotool", "windowminimize", "--sync", window});
    ASSERT_TRUE(PumpGtkUntil([&] { return program->Window().empty(); }, kWait));

    // Waiting in the tray, the program has not loaded the web engine.
    EXPECT_FALSE(program->HasWebEngine());

    // This test program is the other program: it owns the primary selection.
    gtk_clipboard_set_text(gtk_clipboard_get(GDK_SELECTION_PRIMARY), "Haus über", -1);
    testsupport::ActivationWatcher windowManager(testsupport::StartGtkOnVirtualDisplay());
    ASSERT_TRUE(windowManager.Works());
    const testsupport::XTime beforePress = windowManager.ServerTime();
    PressKey("t", {"Control_L", "Alt_L"});
    const std::string expected =
        forms::ToUtf8(lookup::DictionaryBaseAddress) + "/?search=Haus%20%C3%BCber";
    EXPECT_TRUE(server_.WaitForTarget(expected, 1, kWait, [] { PumpGtkFor(milliseconds(5)); }))
        << "seen: " << (server_.RequestCount() ? server_.RequestTargets().back() : "nothing");
    EXPECT_TRUE(program->HasWebEngine());
    EXPECT_TRUE(PumpGtkUntil(
        [&] {
            return !program->Window().empty() && OutputOf({"xdotool", "getactivewindow"}) == window;
        },
        kWait))
        << "the window is not back in front";

    // Desktops that prevent focus stealing judge the request by its time:
    // the window manager must be asked with the time of the press, or the
    // server's time while it was being answered; never with none
    // (CurrentTime) nor an older one.
    const testsupport::XTime afterFront = windowManager.ServerTime();
    const testsupport::XWindowId id = std::stoul(window);
    int asked = 0;
    for (const auto& request : windowManager.TakeRequests()) {
        if (request.window == id) {
            ++asked;
            EXPECT_EQ(request.source, 1) << "not asked as an application";
            EXPECT_TRUE(testsupport::TimeWithin(request.time, beforePress, afterFront))
                << "_NET_ACTIVE_WINDOW's time " << request.time << " is not from " << beforePress
                << " to " << afterFront;
        }
    }
    EXPECT_GE(asked, 1) << "the window manager was not asked to activate the window";
    // A window mapped again carries the time in _NET_WM_USER_TIME instead.
    if (const auto userTime = windowManager.UserTime(id)) {
        EXPECT_TRUE(testsupport::TimeWithin(*userTime, beforePress, afterFront))
            << "_NET_WM_USER_TIME " << *userTime << " is not from " << beforePress << " to "
            << afterFront;
    }
}

TEST_F(ProgramProcess, ASecondCopyRunsSilentlyWithoutTheHotKey) {
    WriteHotKeyFile("Ctrl+Alt+T");
    auto first = Start();
    ASSERT_FALSE(first->WaitForWindow().empty());
    ASSERT_TRUE(PumpGtkUntil([] { return !Free("Ctrl+Alt+T"); }, kWait));
    auto second = Start();
    ASSERT_FALSE(second->WaitForWindow().empty());
    PumpGtkFor(milliseconds(500));
    EXPECT_EQ(second->Window("Description"), "") << "the second copy told of its hotkey";
    EXPECT_EQ(second->Window("Translator"), "") << "an error box came up";
    // The hotkey stays the first copy's: it is free once the first has gone.
    kill(first->Pid(), SIGTERM);
    int status = -1;
    ASSERT_TRUE(first->Ended(kWait, status));
    EXPECT_TRUE(Free("Ctrl+Alt+T"));
}

TEST_F(ProgramProcess, AWrongHotKeyIsToldAndTheProgramGoesOn) {
    WriteHotKeyFile("Ctrl+Nothing");
    auto program = Start();
    // The box comes at start-up, before the window shows.
    const std::string box = program->WaitForWindow("Description");
    ASSERT_FALSE(box.empty()) << "no box told of the wrong hotkey";
    OutputOf({"xdotool", "windowactivate", "--sync", box});
    PressKey("Return");
    EXPECT_TRUE(PumpGtkUntil([&] { return program->Window("Description").empty(); }, kWait));
    EXPECT_FALSE(program->WaitForWindow().empty()) << "the program did not go on";
}

TEST_F(ProgramProcess, EveryWayOfClosingEndsWithZeroAndFreesTheHotKey) {
    struct Way {
        const char* what;
        void (*close)(Program& program, const std::string& window);
    } ways[] = {
        {"Close button by its access key",
         [](Program&, const std::string& window) {
             OutputOf({"xdotool", "windowactivate", "--sync", window});
             PressKey("c", {"Alt_L"});
         }},
        {"the window manager's close (Alt+F4)",
         [](Program&, const std::string& window) {
             OutputOf({"xdotool", "windowactivate", "--sync", window});
             PressKey("F4", {"Alt_L"});
         }},
        {"Enter on the Close button",
         [](Program&, const std::string& window) {
             OutputOf({"xdotool", "windowactivate", "--sync", window});
             for (int i = 0; i < 4; ++i) {
                 PressKey("Tab");
             }
             PressKey("Return");
         }},
        {"SIGTERM (the session ends)",
         [](Program& program, const std::string&) { kill(program.Pid(), SIGTERM); }},
        {"SIGINT (Ctrl+C in its terminal)",
         [](Program& program, const std::string&) { kill(program.Pid(), SIGINT); }},
        {"SIGHUP (its terminal closed)",
         [](Program& program, const std::string&) { kill(program.Pid(), SIGHUP); }},
    };
    WriteHotKeyFile("Shift+F12");
    for (const auto& way : ways) {
        SCOPED_TRACE(way.what);
        auto program = Start();
        const std::string window = program->WaitForWindow();
        ASSERT_FALSE(window.empty());
        ASSERT_TRUE(PumpGtkUntil([] { return !Free("Shift+F12"); }, kWait));
        way.close(*program, window);
        int status = -1;
        ASSERT_TRUE(PumpGtkUntil([&] { return program->Ended(milliseconds(0), status); }, kWait));
        EXPECT_EQ(status, 0);
        EXPECT_TRUE(Free("Shift+F12"));
    }
}

TEST_F(ProgramProcess, WithoutAnXDisplayItSaysWhyAndEndsWithOne) {
    // A Wayland session without XWayland is no display for it either.
    ChildProgram program({"env", "-u", "DISPLAY", "WAYLAND_DISPLAY=wayland-0", "sh", "-c",
                          "exec 2>&1; exec \"$0\"", (folder_ / "Translator").string()});
    const std::string said = program.ReadLine(kWait);
    EXPECT_EQ(program.Wait(), 1);
    EXPECT_NE(said.find("no X display"), std::string::npos) << said;
}

// The look-up command (translator --look-up-selection) as a desktop's
// shortcut runs it: a running copy looks the selection up and comes to the
// front, and the command ends with 0 at once.
TEST_F(ProgramProcess, TheCommandHandsTheLookUpToTheRunningCopy) {
    WriteHotKeyFile("Ctrl+Alt+T");
    auto program = Start();
    const std::string window = program->WaitForWindow();
    ASSERT_FALSE(window.empty());
    OutputOf({"xdotool", "windowminimize", "--sync", window});
    ASSERT_TRUE(PumpGtkUntil([&] { return program->Window().empty(); }, kWait));

    gtk_clipboard_set_text(gtk_clipboard_get(GDK_SELECTION_PRIMARY), "Haus", -1);
    const auto started = std::chrono::steady_clock::now();
    auto command = StartCommand();
    int status = -1;
    ASSERT_TRUE(PumpGtkUntil([&] { return command->Ended(milliseconds(0), status); }, kWait));
    const auto took = std::chrono::steady_clock::now() - started;
    EXPECT_EQ(status, 0);
    EXPECT_LT(took, std::chrono::seconds(1))
        << "the command took " << std::chrono::duration_cast<milliseconds>(took).count() << " ms";
    EXPECT_TRUE(ServerSaw(LookUpOf("Haus"), 1))
        << "seen: " << (server_.RequestCount() ? server_.RequestTargets().back() : "nothing");
    EXPECT_TRUE(PumpGtkUntil(
        [&] {
            return !program->Window().empty() && OutputOf({"xdotool", "getactivewindow"}) == window;
        },
        kWait))
        << "the window is not back in front";
    EXPECT_EQ(ProgramWindows(), 1u) << "another copy runs";
    // The desktop's launch id is the window's now: the desktop ties the
    // raising to the launch.
    EXPECT_EQ(OutputOf({"xprop", "-id", window, "-notype", "_NET_STARTUP_ID"}),
              "_NET_STARTUP_ID = \"" + lastStartupId_ + "\"");
}

// With no copy running, the command starts the program, which looks the
// selection up once its window is made - without a hotkey file as well -
// and then takes the next commands itself.
TEST_F(ProgramProcess, TheCommandWithNoCopyRunningStartsOneThatLooksUp) {
    for (const bool withHotKey : {false, true}) {
        SCOPED_TRACE(withHotKey ? "with a hotkey" : "without a hotkey");
        if (withHotKey) {
            WriteHotKeyFile("Shift+F12");
        }
        gtk_clipboard_set_text(gtk_clipboard_get(GDK_SELECTION_PRIMARY), "Baum", -1);
        // The server counts the look-ups of both rounds.
        const std::size_t round = withHotKey ? 2 : 1;
        const std::size_t seen = server_.RequestCount();
        auto program = StartCommand();
        const std::string window = program->WaitForWindow();
        ASSERT_FALSE(window.empty());
        EXPECT_TRUE(ServerSaw(LookUpOf("Baum"), round))
            << "seen " << server_.RequestCount() - seen << " new requests";

        // A second command goes to it: no second copy.
        gtk_clipboard_set_text(gtk_clipboard_get(GDK_SELECTION_PRIMARY), "Wald", -1);
        auto second = StartCommand();
        int status = -1;
        ASSERT_TRUE(PumpGtkUntil([&] { return second->Ended(milliseconds(0), status); }, kWait));
        EXPECT_EQ(status, 0);
        EXPECT_TRUE(ServerSaw(LookUpOf("Wald"), round));
        EXPECT_EQ(ProgramWindows(), 1u) << "another copy runs";

        kill(program->Pid(), SIGTERM);
        ASSERT_TRUE(program->Ended(kWait, status));
        EXPECT_EQ(status, 0);
    }
}

TEST_F(ProgramProcess, AnyOtherArgumentIsToldWithTheUsageAndEndsWithTwo) {
    for (const std::vector<std::string>& args : std::vector<std::vector<std::string>>{
             {"--help"}, {"--look-up-selection", "extra"}, {"Haus"}}) {
        SCOPED_TRACE(args.front());
        std::vector<std::string> line = {"sh", "-c", "exec 2>&1; exec \"$0\" \"$@\"",
                                         (folder_ / "Translator").string()};
        line.insert(line.end(), args.begin(), args.end());
        ChildProgram program(line);
        const std::string said = program.ReadLine(kWait);
        EXPECT_EQ(program.Wait(), 2);
        EXPECT_EQ(said, "Usage: " + (folder_ / "Translator").string() + " [--look-up-selection]");
    }
}

// hotkey.txt in the user's settings folder comes first; a named pipe there
// (which an ordinary open would wait on for good) is passed over.
TEST_F(ProgramProcess, TheSettingsFoldersHotKeyFileComesFirstAndAPipeThereIsPassedOver) {
    const auto settingsFile = folder_ / "settings" / "translator" / "hotkey.txt";
    const struct {
        const char* what;
        bool pipe;              // else a file naming Shift+F12
        const char* heldHotKey; // the one the program takes
    } cases[] = {
        {"a file in the settings folder", false, "Shift+F12"},
        {"a named pipe in the settings folder", true, "Ctrl+Alt+T"},
    };
    WriteHotKeyFile("Ctrl+Alt+T");
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        std::filesystem::remove(settingsFile);
        if (c.pipe) {
            ASSERT_EQ(mkfifo(settingsFile.c_str(), 0644), 0);
        } else {
            std::ofstream(settingsFile) << "Shift+F12\r\n";
        }
        auto program = Start();
        ASSERT_FALSE(program->WaitForWindow().empty()) << "the start-up blocked";
        EXPECT_TRUE(PumpGtkUntil([&] { return !Free(c.heldHotKey); }, kWait))
            << c.heldHotKey << " is not held";
        kill(program->Pid(), SIGTERM);
        int status = -1;
        ASSERT_TRUE(program->Ended(kWait, status));
    }
}

// Something owns our name on the bus but does not take the command (a
// program that serves nothing of ours): the command says so and ends with 1,
// and starts no copy beside it.
TEST_F(ProgramProcess, TheCommandEndsWithOneWhenTheNamesOwnerDoesNotTakeIt) {
    // The backend double owns whatever name it is given, and serves only the
    // portal's backend interface.
    ChildProgram squatter({GLOBAL_SHORTCUTS_BACKEND, "example.brindeltovik.Translator"});
    ASSERT_EQ(squatter.ReadLine(kWait), "ready");
    ChildProgram command({"sh", "-c", "exec 2>&1; exec \"$0\" --look-up-selection",
                          (folder_ / "Translator").string()});
    const std::string said = command.ReadLine(kWait);
    EXPECT_EQ(command.Wait(), 1);
    EXPECT_NE(said.find("the running copy did not take the look-up"), std::string::npos) << said;
    EXPECT_EQ(ProgramWindows(), 0u);
}

} // namespace
