// Reading the first line of hotkey.txt: the user's settings folder first,
// then beside the executable.
#include "hotkey/hotkey_file.h"

#include "forms/gtk/system_error.h"
#include "forms/module_path.h"
#include "forms/utf8.h"
#include "hotkey/gtk/hotkey_file_places.h"
#include "hotkey/hotkey_file_line.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>

namespace hotkey {
namespace {

// The system's text for the error alone, as the Windows build shows its own.
[[noreturn]] void ThrowSystemError(int code) {
    forms::ThrowErrno(L"", code);
}

// An open file descriptor, closed on destruction unless Close() took it.
class FileDescriptor {
  public:
    explicit FileDescriptor(int fd = -1) : fd_(fd) {}
    FileDescriptor(FileDescriptor&& other) noexcept : fd_(other.fd_) { other.fd_ = -1; }
    FileDescriptor(const FileDescriptor&) = delete;
    FileDescriptor& operator=(const FileDescriptor&) = delete;
    ~FileDescriptor() {
        if (fd_ >= 0) {
            close(fd_);
        }
    }
    int get() const { return fd_; }
    bool Close() {
        const int fd = fd_;
        fd_ = -1;
        return close(fd) == 0;
    }

  private:
    int fd_;
};

// What a path names, as far as the hotkey file goes.
struct Opened {
    enum Kind { Missing, RegularFile, NoFile } kind;
    FileDescriptor file; // a regular file that opened
    int error = 0;       // why a regular file did not open
    mode_t type = 0;     // what is there instead of a file
};

// Opens the path without blocking (a named pipe with no writer would wait
// for one, a device may) and tells from the open descriptor what it is.
Opened Open(const std::string& name) {
    FileDescriptor file(open(name.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY));
    struct stat status {};
    if (file.get() < 0) {
        const int error = errno;
        if (error == ENOENT || error == ENOTDIR) {
            return {Opened::Missing, FileDescriptor(), 0, 0};
        }
        // A socket does not open at all; a file we may not read does not
        // either, and its reading tells why.
        if (stat(name.c_str(), &status) == 0 && !S_ISREG(status.st_mode)) {
            return {Opened::NoFile, FileDescriptor(), 0, status.st_mode & S_IFMT};
        }
        return {Opened::RegularFile, FileDescriptor(), error, S_IFREG};
    }
    if (fstat(file.get(), &status) != 0) {
        return {Opened::RegularFile, FileDescriptor(), errno, S_IFREG};
    }
    if (!S_ISREG(status.st_mode)) {
        return {Opened::NoFile, FileDescriptor(), 0, status.st_mode & S_IFMT};
    }
    // Reading a regular file never waits anyway; the flag goes for clarity.
    fcntl(file.get(), F_SETFL, fcntl(file.get(), F_GETFL) & ~O_NONBLOCK);
    return {Opened::RegularFile, std::move(file), 0, S_IFREG};
}

const char* KindName(mode_t type) {
    switch (type) {
    case S_IFDIR:
        return "a folder";
    case S_IFIFO:
        return "a named pipe";
    case S_IFCHR:
    case S_IFBLK:
        return "a device";
    case S_IFSOCK:
        return "a socket";
    default:
        return "no regular file";
    }
}

} // namespace

std::string FindHotKeyFile(const std::vector<std::string>& places) {
    for (const std::string& place : places) {
        const Opened opened = Open(place);
        if (opened.kind == Opened::RegularFile) {
            return place;
        }
        if (opened.kind == Opened::NoFile) {
            std::fprintf(stderr, "Translator: %s is %s, not a file: not read\n", place.c_str(),
                         KindName(opened.type));
            std::fflush(stderr);
        }
    }
    return places.empty() ? std::string() : places.back();
}

std::wstring HotKeyFilePath() {
    const std::wstring exePath = forms::ExecutablePath();
    if (exePath.empty()) {
        ThrowSystemError(errno);
    }
    return forms::FromUtf8(FindHotKeyFile(HotKeyFilePlaces(
        std::getenv("XDG_CONFIG_HOME"), std::getenv("HOME"), forms::ToUtf8(exePath))));
}

std::optional<std::string> ReadHotKeyFileFirstLine(const std::wstring& path) {
    // Unlike Windows, the system shares files freely: others may write to it
    // meanwhile.
    Opened opened = Open(forms::ToUtf8(path));
    if (opened.kind != Opened::RegularFile) {
        return std::nullopt;
    }
    if (opened.file.get() < 0) {
        ThrowSystemError(opened.error);
    }
    FirstLineReader reader;
    char chunk[4096];
    while (!reader.Complete()) {
        const ssize_t n = read(opened.file.get(), chunk, sizeof chunk);
        if (n < 0) {
            if (errno == EINTR) {
                continue;
            }
            ThrowSystemError(errno);
        }
        if (n == 0) {
            break;
        }
        reader.Feed(std::string_view(chunk, static_cast<size_t>(n)));
    }
    if (!opened.file.Close()) {
        ThrowSystemError(errno);
    }
    return reader.Line();
}

} // namespace hotkey
