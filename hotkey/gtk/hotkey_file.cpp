// Reading the first line of hotkey.txt beside the executable.
#include "hotkey/hotkey_file.h"

#include "forms/gtk/system_error.h"
#include "forms/module_path.h"
#include "forms/utf8.h"
#include "hotkey/hotkey_file_line.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

namespace hotkey {
namespace {

// The system's text for the error alone, as the Windows build shows its own.
[[noreturn]] void ThrowSystemError(int code) {
    forms::ThrowErrno(L"", code);
}

// An open file descriptor, closed on destruction unless Close() took it.
class FileDescriptor {
  public:
    explicit FileDescriptor(int fd) : fd_(fd) {}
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

} // namespace

std::wstring HotKeyFilePath() {
    const std::wstring exePath = forms::ExecutablePath();
    if (exePath.empty()) {
        ThrowSystemError(errno);
    }
    return exePath.substr(0, exePath.find_last_of(L'/') + 1) + L"hotkey.txt";
}

std::optional<std::string> ReadHotKeyFileFirstLine(const std::wstring& path) {
    // Unlike Windows, the system shares files freely: others may write to it
    // meanwhile.
    const std::string name = forms::ToUtf8(path);
    struct stat status {};
    if (stat(name.c_str(), &status) != 0) {
        if (errno == ENOENT || errno == ENOTDIR) {
            return std::nullopt;
        }
        ThrowSystemError(errno);
    }
    if (S_ISDIR(status.st_mode)) {
        return std::nullopt;
    }
    FileDescriptor file(open(name.c_str(), O_RDONLY | O_CLOEXEC));
    if (file.get() < 0) {
        ThrowSystemError(errno);
    }
    FirstLineReader reader;
    char chunk[4096];
    while (!reader.Complete()) {
        const ssize_t n = read(file.get(), chunk, sizeof chunk);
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
    if (!file.Close()) {
        ThrowSystemError(errno);
    }
    return reader.Line();
}

} // namespace hotkey
