// Where hotkey.txt is found on Linux (the user's settings folder, then beside
// the executable) and the reading of its first line.
#include <gtest/gtest.h>

#include "forms/error.h"
#include "forms/module_path.h"
#include "forms/utf8.h"
#include "hotkey/gtk/hotkey_file_places.h"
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
#include <vector>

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

// An environment variable set for the holder's life, then as before.
class ScopedEnv {
  public:
    ScopedEnv(const char* name, const std::string& value) : name_(name) {
        const char* before = std::getenv(name);
        had_ = before != nullptr;
        before_ = had_ ? before : "";
        setenv(name, value.c_str(), 1);
    }
    ~ScopedEnv() {
        if (had_) {
            setenv(name_, before_.c_str(), 1);
        } else {
            unsetenv(name_);
        }
    }
    ScopedEnv(const ScopedEnv&) = delete;
    ScopedEnv& operator=(const ScopedEnv&) = delete;

  private:
    const char* name_;
    bool had_;
    std::string before_;
};

bool SameFile(const std::string& a, const std::string& b) {
    struct stat sa {};
    struct stat sb {};
    return stat(a.c_str(), &sa) == 0 && stat(b.c_str(), &sb) == 0 && sa.st_dev == sb.st_dev &&
           sa.st_ino == sb.st_ino;
}

TEST(HotKeyFile, PathIsHotKeyTxtInTheRunningExecutablesFolder) {
    // A settings folder with no hotkey.txt, whatever the user has.
    const TempFolder settings;
    ASSERT_FALSE(settings.path().empty());
    const ScopedEnv xdg("XDG_CONFIG_HOME", settings.path());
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

// A socket bound at the path, closed with the holder.
class BoundSocket {
  public:
    explicit BoundSocket(const std::string& path) : fd_(socket(AF_UNIX, SOCK_STREAM, 0)) {
        sockaddr_un address{};
        address.sun_family = AF_UNIX;
        path.copy(address.sun_path, sizeof address.sun_path - 1);
        bound_ = bind(fd_, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0;
    }
    ~BoundSocket() { close(fd_); }
    BoundSocket(const BoundSocket&) = delete;
    BoundSocket& operator=(const BoundSocket&) = delete;
    bool Bound() const { return bound_; }

  private:
    int fd_;
    bool bound_ = false;
};

// Anything but a regular file is no hotkey file, and reading never waits:
// a named pipe with no writer would block an ordinary open for good.
TEST(HotKeyFile, NoFileOfThatNameGivesNothing) {
    const TempFolder folder;
    ASSERT_FALSE(folder.path().empty());
    const std::string plain = folder.Write("plain", "Ctrl+Alt+T");
    ASSERT_EQ(mkdir((folder.path() + "/folder").c_str(), 0755), 0);
    ASSERT_EQ(mkfifo((folder.path() + "/pipe").c_str(), 0644), 0);
    const BoundSocket socket(folder.path() + "/socket");
    ASSERT_TRUE(socket.Bound());
    const struct {
        const char* what;
        std::string path;
    } cases[] = {
        {"missing", folder.path() + "/hotkey.txt"},
        {"a folder", folder.path() + "/folder"},
        {"below a file", plain + "/hotkey.txt"},
        {"a named pipe with no writer", folder.path() + "/pipe"},
        {"a socket", folder.path() + "/socket"},
        {"a device", "/dev/zero"},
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

// hotkey.txt in the user's settings folder and beside the program, each
// there or not, or something else of that name.
TEST(HotKeyFile, TheFirstPlaceWithARegularFileIsRead) {
    const TempFolder folder;
    ASSERT_FALSE(folder.path().empty());
    const std::string settings = folder.path() + "/settings";
    const std::string beside = folder.path() + "/beside";
    ASSERT_EQ(mkdir(settings.c_str(), 0755), 0);
    ASSERT_EQ(mkdir(beside.c_str(), 0755), 0);
    const std::string inSettings = settings + "/hotkey.txt";
    const std::string besideProgram = beside + "/hotkey.txt";
    const std::vector<std::string> places = {inSettings, besideProgram};

    enum What { None, File, Pipe, Folder, Locked };
    auto make = [](What what, const std::string& path, const std::string& line) {
        switch (what) {
        case None:
            return true;
        case File:
            std::ofstream(path) << line << "\r\n";
            return true;
        case Pipe:
            return mkfifo(path.c_str(), 0644) == 0;
        case Folder:
            return mkdir(path.c_str(), 0755) == 0;
        case Locked:
            std::ofstream(path) << line << "\r\n";
            return chmod(path.c_str(), 0) == 0;
        }
        return false;
    };
    const bool root = geteuid() == 0;
    const struct {
        const char* what;
        What settings;
        What beside;
        std::string found;
        std::string read; // the first line, "none", or the error's text
        std::string said; // on standard error
    } cases[] = {
        // clang-format off
        {"the settings folder's only", File,   None, inSettings,    "Ctrl+Alt+S", ""},
        {"beside the program only",    None,   File, besideProgram, "Ctrl+Alt+B", ""},
        {"both: the settings' wins",   File,   File, inSettings,    "Ctrl+Alt+S", ""},
        {"neither",                    None,   None, besideProgram, "none",       ""},
        {"a named pipe, then a file",  Pipe,   File, besideProgram, "Ctrl+Alt+B", inSettings + " is a named pipe, not a file: not read"},
        {"a folder, then a file",      Folder, File, besideProgram, "Ctrl+Alt+B", inSettings + " is a folder, not a file: not read"},
        {"a folder beside, alone",     None,   Folder, besideProgram, "none",     besideProgram + " is a folder, not a file: not read"},
        {"a named pipe beside, alone", None,   Pipe, besideProgram, "none",       besideProgram + " is a named pipe, not a file: not read"},
        {"unreadable in the settings", Locked, File, inSettings,    root ? "Ctrl+Alt+S" : "Permission denied", ""},
        // clang-format on
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        std::system(("rm -rf '" + inSettings + "' '" + besideProgram + "'").c_str());
        ASSERT_TRUE(make(c.settings, inSettings, "Ctrl+Alt+S"));
        ASSERT_TRUE(make(c.beside, besideProgram, "Ctrl+Alt+B"));

        testing::internal::CaptureStderr();
        const std::string found = hotkey::FindHotKeyFile(places);
        const std::string said = testing::internal::GetCapturedStderr();
        EXPECT_EQ(found, c.found);
        EXPECT_EQ(said, c.said.empty() ? "" : "Translator: " + c.said + "\n");

        std::string read;
        try {
            const auto line = hotkey::ReadHotKeyFileFirstLine(FromUtf8(found));
            read = line ? *line : "none";
        } catch (const forms::Error& error) {
            read = ToUtf8(error.message());
        }
        EXPECT_EQ(read, c.read);
    }
}

// The program's own search: the settings folder named by the environment,
// then beside this test program (where no hotkey.txt is).
TEST(HotKeyFile, PathFollowsXdgConfigHome) {
    const TempFolder folder;
    ASSERT_FALSE(folder.path().empty());
    ASSERT_EQ(mkdir((folder.path() + "/translator").c_str(), 0755), 0);
    const std::string file = folder.Write("translator/hotkey.txt", "Ctrl+Alt+X");
    const ScopedEnv xdg("XDG_CONFIG_HOME", folder.path());
    EXPECT_EQ(ToUtf8(hotkey::HotKeyFilePath()), file);
}

} // namespace
