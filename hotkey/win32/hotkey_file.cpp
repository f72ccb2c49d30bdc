// Reading the first line of hotkey.txt beside the executable.
#include "hotkey/hotkey_file.h"

#include "forms/error.h"
#include "forms/module_path.h"
#include "forms/win32/system_error.h"
#include "hotkey/hotkey_file_line.h"

#include <windows.h>

namespace hotkey {
namespace {

// The box shows the system's text alone: the file's name is known to the user.
[[noreturn]] void ThrowLastError() {
    forms::ThrowLastError({});
}

// An open file handle, closed on destruction unless Close() took it.
class FileHandle {
  public:
    explicit FileHandle(HANDLE handle) : handle_(handle) {}
    FileHandle(const FileHandle&) = delete;
    FileHandle& operator=(const FileHandle&) = delete;
    ~FileHandle() {
        if (handle_ != INVALID_HANDLE_VALUE) {
            CloseHandle(handle_);
        }
    }
    HANDLE get() const { return handle_; }
    // Clears handle_ before closing, so the destructor never closes the same handle a second time,
    // even when CloseHandle fails and the caller throws.
    bool Close() {
        const HANDLE handle = handle_;
        handle_ = INVALID_HANDLE_VALUE;
        return CloseHandle(handle) != FALSE;
    }

  private:
    HANDLE handle_;
};

} // namespace

std::wstring HotKeyFilePath() {
    const std::wstring exePath = forms::ExecutablePath();
    if (exePath.empty()) {
        ThrowLastError();
    }
    // Keeps the directory with its trailing backslash, so "C:\App\dict.exe" gives
    // "C:\App\hotkey.txt"; with no backslash, find_last_of returns npos, npos + 1 wraps to 0, and
    // the result is "hotkey.txt" alone.
    return exePath.substr(0, exePath.find_last_of(L'\\') + 1) + L"hotkey.txt";
}

std::optional<std::string> ReadHotKeyFileFirstLine(const std::wstring& path) {
    const DWORD attributes = GetFileAttributesW(path.c_str());
    // A missing file, or a directory of that name, means there is no hotkey file and is not an
    // error; only the failures after this point throw.
    if (attributes == INVALID_FILE_ATTRIBUTES || (attributes & FILE_ATTRIBUTE_DIRECTORY) != 0) {
        return std::nullopt;
    }
    FileHandle file(CreateFileW(path.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING,
                                FILE_ATTRIBUTE_NORMAL, nullptr));
    if (file.get() == INVALID_HANDLE_VALUE) {
        ThrowLastError();
    }
    FirstLineReader reader;
    char chunk[4096];
    // Reads 4096 bytes at a time only until the reader holds a whole first line or the file ends
    // (ReadFile gives 0 bytes), so the rest of a long file is never read.
    while (!reader.Complete()) {
        DWORD read = 0;
        if (!ReadFile(file.get(), chunk, sizeof chunk, &read, nullptr)) {
            ThrowLastError();
        }
        if (read == 0) {
            break;
        }
        reader.Feed(std::string_view(chunk, read));
    }
    // Closes explicitly so that a failed close is reported; the destructor then finds nothing left
    // to close.
    if (!file.Close()) {
        ThrowLastError();
    }
    return reader.Line();
}

} // namespace hotkey
