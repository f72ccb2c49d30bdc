// The desktop entry and the AppStream metadata the .deb installs: valid, and
// named like the program's desktop id, which its icon and the package's rules
// use as well.
#include "forms/gtk/desktop_id.h"

#include <glib.h>
#include <glib/gstdio.h>
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <utility>

namespace {

// The project's folder: this file is in tests/gtk/.
std::string ProjectPath(const std::string& relative) {
    const std::string self = __FILE__;
    return self.substr(0, self.rfind("/tests/gtk/")) + "/" + relative;
}

struct KeyFileFree {
    void operator()(GKeyFile* file) const { g_key_file_free(file); }
};

std::string Value(GKeyFile* file, const char* key, const char* group = G_KEY_FILE_DESKTOP_GROUP) {
    const std::unique_ptr<gchar, decltype(&g_free)> value(
        g_key_file_get_string(file, group, key, nullptr), g_free);
    return value ? value.get() : "(none)";
}

TEST(DesktopEntry, ValidatesAndNamesTheCommandAndTheIconOfThePackage) {
    const std::string path =
        ProjectPath("package/gtk/" + std::string(forms::kDesktopId) + ".desktop");
    ASSERT_TRUE(g_file_test(path.c_str(), G_FILE_TEST_IS_REGULAR)) << path;

    const std::string command = "desktop-file-validate '" + path + "'";
    gchar* output = nullptr;
    gint status = -1;
    ASSERT_TRUE(g_spawn_command_line_sync(command.c_str(), &output, &output, &status, nullptr));
    std::unique_ptr<gchar, decltype(&g_free)> messages(output, g_free);
    EXPECT_TRUE(g_spawn_check_wait_status(status, nullptr)) << messages.get();

    std::unique_ptr<GKeyFile, KeyFileFree> entry(g_key_file_new());
    ASSERT_TRUE(g_key_file_load_from_file(entry.get(), path.c_str(), G_KEY_FILE_NONE, nullptr));
    EXPECT_EQ(Value(entry.get(), "Icon"), forms::kDesktopId);
    // The link the package puts into /usr/bin.
    EXPECT_EQ(Value(entry.get(), "Exec"), "translator");
    EXPECT_EQ(Value(entry.get(), "Name"), "Translator");
    EXPECT_EQ(Value(entry.get(), "Terminal"), "false");
    EXPECT_EQ(Value(entry.get(), "Categories"), "Office;Dictionary;");
    // GTK's class of the program's windows: its name with a capital, whether
    // started as /usr/bin/translator or as /usr/lib/translator/Translator
    // (scripts/check-deb-install.sh sees it on the installed program).
    EXPECT_EQ(Value(entry.get(), "StartupWMClass"), "Translator");

    // The look-up command, for the entry's menu and for desktop shortcuts.
    EXPECT_EQ(Value(entry.get(), "Actions"), "look-up-selection;");
    const char* action = "Desktop Action look-up-selection";
    EXPECT_EQ(Value(entry.get(), "Name", action), "Look up the selection");
    EXPECT_EQ(Value(entry.get(), "Exec", action), "translator --look-up-selection");
}

TEST(DesktopEntry, ThePackageInstallsItAndTheIconsUnderTheProgramsDesktopId) {
    gchar* rules = nullptr;
    ASSERT_TRUE(g_file_get_contents(ProjectPath("package/gtk/CMakeLists.txt").c_str(), &rules,
                                    nullptr, nullptr));
    const std::string text = rules;
    g_free(rules);
    EXPECT_NE(text.find("set(TRANSLATOR_DESKTOP_ID " + std::string(forms::kDesktopId) + ")"),
              std::string::npos);
    // The program under /usr/lib, the command a link beside the system's.
    EXPECT_NE(text.find("set(TRANSLATOR_DEB_FOLDER usr/lib/translator)"), std::string::npos);
    EXPECT_NE(text.find("file(CREATE_LINK ../lib/translator/Translator"), std::string::npos);
}

TEST(DesktopEntry, TheAppStreamMetadataValidatesAndLaunchesTheEntry) {
    const std::string id = forms::kDesktopId;
    gchar* source = nullptr;
    ASSERT_TRUE(g_file_get_contents(ProjectPath("package/gtk/" + id + ".metainfo.xml.in").c_str(),
                                    &source, nullptr, nullptr));
    std::string text = source;
    g_free(source);
    // What the package's rules fill in.
    const std::pair<std::string, std::string> values[] = {
        {"@TRANSLATOR_DESKTOP_ID@", id},
        {"@TRANSLATOR_HOME_PAGE_ADDRESS@", "http://www.brindel-tovik.example"},
        {"@PROJECT_VERSION@", "1.03"},
        {"@TRANSLATOR_RELEASE_DATE@", "2026-01-01"},
    };
    for (const auto& [name, value] : values) {
        for (std::size_t at; (at = text.find(name)) != std::string::npos;) {
            text.replace(at, name.size(), value);
        }
    }
    EXPECT_EQ(text.find('@'), std::string::npos) << text;
    EXPECT_NE(text.find("<launchable type=\"desktop-id\">" + id + ".desktop</launchable>"),
              std::string::npos);

    gchar* folder = g_dir_make_tmp("metainfo-XXXXXX", nullptr);
    ASSERT_TRUE(folder);
    const std::string path = std::string(folder) + "/" + id + ".metainfo.xml";
    g_free(folder);
    ASSERT_TRUE(g_file_set_contents(path.c_str(), text.c_str(), -1, nullptr));
    const std::string command = "appstreamcli validate --no-net '" + path + "'";
    gchar* output = nullptr;
    gint status = -1;
    ASSERT_TRUE(g_spawn_command_line_sync(command.c_str(), &output, nullptr, &status, nullptr));
    std::unique_ptr<gchar, decltype(&g_free)> messages(output, g_free);
    EXPECT_TRUE(g_spawn_check_wait_status(status, nullptr)) << messages.get();
    g_remove(path.c_str());
    g_rmdir(path.substr(0, path.rfind('/')).c_str());
}

} // namespace
