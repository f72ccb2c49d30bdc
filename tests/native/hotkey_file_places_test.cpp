// Where hotkey.txt is looked for on Linux, from the environment's values.
#include "hotkey/gtk/hotkey_file_places.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// HotKeyFilePlaces takes XDG_CONFIG_HOME and HOME, either of which may be null, plus the
// executable's path, and lists the paths to try in order. An absolute XDG_CONFIG_HOME is used with
// any trailing slash not doubled; an empty, null or relative one falls back to HOME plus .config,
// which itself needs an absolute HOME. The file beside the executable closes every list in this
// table.
TEST(HotKeyFilePlaces, TheUsersSettingsFolderComesBeforeTheExecutablesFolder) {
    const std::string exe = "/usr/lib/translator/Translator";
    // The executable's folder, with hotkey.txt in place of the file name.
    const std::string beside = "/usr/lib/translator/hotkey.txt";
    const struct {
        const char* what;
        const char* xdgConfigHome;
        const char* home;
        std::vector<std::string> places;
    } cases[] = {
        // clang-format off
        {"XDG_CONFIG_HOME set",          "/home/ann/settings",  "/home/ann", {"/home/ann/settings/translator/hotkey.txt", beside}},
        {"a slash at its end",           "/home/ann/settings/", "/home/ann", {"/home/ann/settings/translator/hotkey.txt", beside}},
        {"unset: ~/.config",             nullptr,               "/home/ann", {"/home/ann/.config/translator/hotkey.txt", beside}},
        {"empty: ~/.config",             "",                    "/home/ann", {"/home/ann/.config/translator/hotkey.txt", beside}},
        {"relative: ignored, ~/.config", "settings",            "/home/ann", {"/home/ann/.config/translator/hotkey.txt", beside}},
        {"HOME the root",                nullptr,               "/",         {"/.config/translator/hotkey.txt", beside}},
        {"no HOME either",               nullptr,               nullptr,     {beside}},
        {"a relative HOME",              "",                    "ann",       {beside}},
        // clang-format on
    };
    for (const auto& c : cases) {
        EXPECT_EQ(hotkey::HotKeyFilePlaces(c.xdgConfigHome, c.home, exe), c.places) << c.what;
    }
}

} // namespace
