// hotkey.txt's place beside the executable and the reading of its first line on Linux.
#include <gtest/gtest.h>

#include "forms/error.h"
#include "forms/module_path.h"
#include "forms/utf8.h"
#include "hotkey/hotkey_file.h"

#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <optional>
#include <string>

namespace {

using forms::FromUtf8;
using forms::ToUtf8;

// A folder of the test's own, removed with everything in it at the end.
class TempFolder {
  public:
    TempFolder() {
        char name[] = "/tmp/hotkey_file_test.XXXXXX";
        if (mkdtemp(name) != nullptr) {
            path_ = name;
        }
    }
    ~TempFolder() {
        if (!path_.empty()) {
            std::system(("rm -rf '" + path_ + "'").c_str());
        }
    }
    TempFolder(const TempFolder&) = delete;
    TempFolder& operator=(const TempFolder&) = delete;

    const std::string& path() const { return path_; }
    std::string Write(const std::string& name, const std::string& bytes) const {
        const std::string file = path_ + "/" + name;
        std::ofstream(file, std::ios::binary) << bytes;
        return file;
    }

  private:
    std::string path_;
};

bool SameFile(const std::string& a, const std::string& b) {
    struct stat sa {};
    struct stat sb {};
    return stat(a.c_str(), &sa) == 0 && stat(b.c_str(), &sb) == 0 && sa.st_dev == sb.st_dev &&
           sa.st_ino == sb.st_ino;
}

TEST(HotKeyFile, PathIsHotKeyTxtInTheRunningExecutablesFolder) {
    const std::string path = ToUtf8(hotkey::HotKeyFilePath());
    const std::string suffix = "/hotkey.txt";
    ASSERT_GT(path.size(), suffix.size());
    ASSERT_EQ(path.substr(path.size() - suffix.size()), suffix);
    const std::string folder = path.substr(0, path.size() - suffix.size());
    EXPECT_TRUE(SameFile(folder + "/gtk_hotkey_file_test", "/proc/self/exe")) << path;
    EXPECT_TRUE(SameFile(ToUtf8(forms::ExecutablePath()), "/proc/self/exe"));
    EXPECT_EQ(forms::ApplicationTitle(), L"gtk_hotkey_file_test");
}

TEST(HotKeyFile, FirstLineOfTheFile) {
    const TempFolder folder;
    ASSERT_FALSE(folder.path().empty());
    const std::string longLine(10000, 'x'); // longer than one read
    const struct {
        const char* what;
        std::string bytes;
        std::string line;
    } cases[] = {
        // clang-format off
        {"two lines",               "Ctrl+Alt+T\r\nShift+F12\n", "Ctrl+Alt+T"},
        {"no line break",           "Win+Esc",                   "Win+Esc"},
        {"empty",                   "",                          ""},
        {"8-bit bytes as they are", "Strg+\xC4\n",               "Strg+\xC4"},
        {"a line of several reads", longLine + "\nrest",         longLine},
        // clang-format on
    };
    for (const auto& c : cases) {
        const std::string file = folder.Write("hotkey.txt", c.bytes);
        const std::optional<std::string> line = hotkey::ReadHotKeyFileFirstLine(FromUtf8(file));
        ASSERT_TRUE(line) << c.what;
        EXPECT_EQ(*line, c.line) << c.what;
    }
}

TEST(HotKeyFile, NoFileOfThatNameGivesNothing) {
    const TempFolder folder;
    ASSERT_FALSE(folder.path().empty());
    const std::string plain = folder.Write("plain", "Ctrl+Alt+T");
    ASSERT_EQ(mkdir((folder.path() + "/folder").c_str(), 0755), 0);
    const struct {
        const char* what;
        std::string path;
    } cases[] = {
        {"missing", folder.path() + "/hotkey.txt"},
        {"a folder", folder.path() + "/folder"},
        {"below a file", plain + "/hotkey.txt"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(hotkey::ReadHotKeyFileFirstLine(FromUtf8(c.path)), std::nullopt) << c.what;
    }
}

// The text of the error that reading the file throws, or "no error".
std::wstring ErrorReading(const std::string& path) {
    try {
        hotkey::ReadHotKeyFileFirstLine(FromUtf8(path));
        return L"no error";
    } catch (const forms::Error& error) {
        return error.message();
    }
}

TEST(HotKeyFile, FileThatCannotBeReadThrowsTheSystemsText) {
    const TempFolder folder;
    ASSERT_FALSE(folder.path().empty());

    // Opening fails: a socket of that name cannot be opened as a file.
    const std::string socketPath = folder.path() + "/hotkey.txt";
    const int listening = socket(AF_UNIX, SOCK_STREAM, 0);
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    socketPath.copy(address.sun_path, sizeof address.sun_path - 1);
    ASSERT_EQ(bind(listening, reinterpret_cast<sockaddr*>(&address), sizeof address), 0);
    EXPECT_EQ(ErrorReading(socketPath), L"No such device or address");
    close(listening);

    // Reading fails: the process's memory file opens, but its first page is
    // mapped to nothing.
    EXPECT_EQ(ErrorReading("/proc/self/mem"), L"Input/output error");

    // Opening is denied; root reads any file whatever its mode, so this case
    // shows only for other users.
    const std::string locked = folder.Write("locked", "Ctrl+Alt+T");
    ASSERT_EQ(chmod(locked.c_str(), 0), 0);
    if (geteuid() == 0) {
        std::printf("    as root: a file of mode 000 is read all the same; not tested\n");
    } else {
        EXPECT_EQ(ErrorReading(locked), L"Permission denied");
    }
}

} // namespace
