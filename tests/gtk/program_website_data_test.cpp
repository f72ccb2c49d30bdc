// The program's website data on Linux, as a process of its own: cookies kept
// across a restart in the user's data folder, nothing written beside the
// program or in the folder it was started from.
#include "forms/utf8.h"
#include "lookup/addresses.h"
#include "tests/gtk/support/child_program.h"
#include "tests/gtk/support/gtk_virtual_display.h"
#include "tests/gtk/support/local_http_server.h"

#include <gtest/gtest.h>

#include <signal.h>
#include <stdlib.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <memory>
#include <set>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;
using std::chrono::milliseconds;
using testsupport::ChildProgram;
using testsupport::PumpGtkFor;
using testsupport::PumpGtkUntil;

constexpr milliseconds kWait{20000};

std::set<std::string> NamesIn(const fs::path& folder) {
    std::set<std::string> names;
    for (const auto& entry : fs::directory_iterator(folder)) {
        names.insert(entry.path().filename().string());
    }
    return names;
}

class ProgramWebsiteData : public testing::Test {
  protected:
    static void SetUpTestSuite() {
        ASSERT_FALSE(testsupport::StartGtkOnVirtualDisplay(testsupport::Session::Desktop).empty());
    }

    void SetUp() override {
        char pattern[] = "/tmp/translator-data-XXXXXX";
        ASSERT_NE(mkdtemp(pattern), nullptr);
        root_ = pattern;
        for (const char* folder : {"program", "home", "data", "cache", "started-in"}) {
            fs::create_directory(root_ / folder);
        }
        // Under a name of its own: the data's place does not follow it.
        fs::copy_file(TRANSLATOR_EXECUTABLE, root_ / "program" / "Wordlookup");
        std::ofstream(root_ / "program" / "hotkey.txt") << "Ctrl+Alt+T\r\n";
    }
    void TearDown() override { fs::remove_all(root_); }

    // The program, started from a folder of its own with the user's folders
    // under the test's, and the local server as its web proxy.
    std::unique_ptr<ChildProgram> Start() {
        return std::make_unique<ChildProgram>(std::vector<std::string>{
            "env", "-C", (root_ / "started-in").string(), "HOME=" + (root_ / "home").string(),
            "XDG_DATA_HOME=" + (root_ / "data").string(),
            "XDG_CACHE_HOME=" + (root_ / "cache").string(), "http_proxy=" + server_.Base(),
            "ASAN_OPTIONS=detect_leaks=0", (root_ / "program" / "Wordlookup").string()});
    }
    // Looks the selection up with the hotkey once the program holds it.
    bool LookUp(const std::string& target, std::size_t times) {
        gtk_clipboard_set_text(gtk_clipboard_get(GDK_SELECTION_PRIMARY), "Haus", -1);
        return PumpGtkUntil(
            [&] {
                testsupport::PressKey("t", {"Control_L", "Alt_L"});
                return server_.WaitForTarget(target, times, milliseconds(1000),
                                             [] { PumpGtkFor(milliseconds(5)); });
            },
            kWait);
    }
    static bool End(ChildProgram& program) {
        kill(program.Pid(), SIGTERM);
        int status = -1;
        return program.Ended(kWait, status) && status == 0;
    }

    fs::path root_;
    testsupport::LocalHttpServer server_;
};

TEST_F(ProgramWebsiteData, ACookieOfTheServiceIsKeptAcrossARestartInTheUsersDataFolder) {
    const std::string base = forms::ToUtf8(lookup::DictionaryBaseAddress);
    const std::string page = base + "/";
    const std::string lookup = base + "/?search=Haus";
    const std::string reported = base + "/cookie?consent%3Dyes";

    // The first run: the service sets its consent cookie.
    server_.SetPage(page, {testsupport::pages::Document("Result", "<p>first</p>")});
    server_.SetHeaders(page, "Set-Cookie: consent=yes; Max-Age=31536000; Path=/\r\n");
    {
        auto program = Start();
        ASSERT_TRUE(program->Started());
        ASSERT_TRUE(LookUp(lookup, 1)) << "no lookup came";
        PumpGtkFor(milliseconds(1000));
        ASSERT_TRUE(End(*program));
    }

    // The second run: the page finds the cookie and tells the server.
    server_.SetHeaders(page, "");
    server_.SetPage(page,
                    {testsupport::pages::Document(
                        "Result", "<script>new Image().src = '/cookie?' + "
                                  "encodeURIComponent(document.cookie || 'none');</script>")});
    {
        auto program = Start();
        ASSERT_TRUE(program->Started());
        ASSERT_TRUE(LookUp(lookup, 2)) << "no lookup came";
        EXPECT_TRUE(server_.WaitForTarget(reported, 1, kWait, [] { PumpGtkFor(milliseconds(5)); }))
            << "seen: " << testing::PrintToString(server_.RequestTargets());
        ASSERT_TRUE(End(*program));
    }

    // The data is where Linux keeps a program's data, under the program's
    // own name, and nowhere else.
    EXPECT_TRUE(fs::exists(root_ / "data" / "translator" / "cookies.sqlite"));
    EXPECT_EQ(NamesIn(root_ / "program"), (std::set<std::string>{"Wordlookup", "hotkey.txt"}));
    EXPECT_EQ(NamesIn(root_ / "started-in"), std::set<std::string>{});
    for (const char* folder : {"data", "cache"}) {
        for (const std::string& name : NamesIn(root_ / folder)) {
            EXPECT_EQ(name.find("ordlookup"), std::string::npos) << folder << "/" << name;
        }
    }
    EXPECT_FALSE(fs::exists(root_ / "home" / ".local" / "share" / "Wordlookup"));
}

} // namespace
