/*
 * Finds hotkey.txt beside the running executable and reads its first line. HotKeyFilePath grows
 * its buffer until the module path fits. ReadHotKeyFileFirstLine passes 4096-byte chunks to
 * FirstLineReader until the line ends or the data runs out. FileHandle closes the handle if an
 * exception escapes.
 */
#include "hotkey/hotkey_file.h"

#include "forms/com_error.h"
#include "forms/error.h"
#include "hotkey/hotkey_file_line.h"

#include <windows.h>

#include <vector>

namespace hotkey {
namespace {

// Must run right after the failing call, before anything else can reset the thread's last error.
[[noreturn]] void ThrowLastError() {
    throw forms::Error(forms::SystemMessageText(GetLastError()));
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
    // The handle is given up before closing, so the destructor never closes it again, even when
    // CloseHandle fails.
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
    std::vector<wchar_t> buffer(MAX_PATH);
    for (;;) {
        const DWORD length =
            GetModuleFileNameW(nullptr, buffer.data(), static_cast<DWORD>(buffer.size()));
        if (length == 0) {
            ThrowLastError();
        }
        // A length equal to the buffer size means a truncated path; the loop then retries with
        // double the size, e.g. 260 then 520.
        if (length < buffer.size()) {
            const std::wstring exePath(buffer.data(), length);
            // With no backslash, npos + 1 wraps to 0, leaving just "hotkey.txt".
            return exePath.substr(0, exePath.find_last_of(L'\\') + 1) + L"hotkey.txt";
        }
        buffer.resize(buffer.size() * 2);
    }
}

std::optional<std::string> ReadHotKeyFileFirstLine(const std::wstring& path) {
    const DWORD attributes = GetFileAttributesW(path.c_str());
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
    // Closed explicitly so that a failing close is reported.
    if (!file.Close()) {
        ThrowLastError();
    }
    return reader.Line();
}

} // namespace hotkey
