/*
 * Gives the tests their file helpers: the folder of the running program, cut from its full path; a
 * per-test folder under the temp folder, deleted and made again on each call; and a write that
 * replaces a file's whole content.
 */
#include "tests/win32/support/test_paths.h"

#include "forms/module_path.h"

#include <windows.h>

#include <shellapi.h>

namespace testsupport {

std::wstring ExeDir() {
    const std::wstring path = forms::ExecutablePath();
    // When the path has no backslash, find_last_of gives npos, npos + 1 wraps to 0 and the result
    // is empty; "C:\b\t.exe" gives "C:\b\".
    return path.substr(0, path.find_last_of(L'\\') + 1);
}

std::wstring FreshTempDir(const std::wstring& name) {
    wchar_t temp[MAX_PATH];
    GetTempPathW(MAX_PATH, temp);
    // The process id in the name keeps two test processes running at once out of each other's
    // folders.
    std::wstring dir = std::wstring(temp) + L"translator-tests\\" + name + L"." +
                       std::to_wstring(GetCurrentProcessId());
    // Remove what an earlier run left behind (double NUL for SHFileOperation).
    std::wstring from = dir + L'\0';
    SHFILEOPSTRUCTW op{};
    op.wFunc = FO_DELETE;
    op.pFrom = from.c_str();
    op.fFlags = FOF_NO_UI;
    SHFileOperationW(&op);
    // CreateDirectoryW makes one level only, so the shared parent comes first; its failure when
    // the folder already exists is ignored.
    CreateDirectoryW((std::wstring(temp) + L"translator-tests").c_str(), nullptr);
    CreateDirectoryW(dir.c_str(), nullptr);
    return dir + L"\\";
}

bool WriteFileBytes(const std::wstring& path, std::string_view bytes) {
    const HANDLE file =
        CreateFileW(path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, 0, nullptr);
    if (file == INVALID_HANDLE_VALUE) {
        return false;
    }
    DWORD written = 0;
    const bool ok =
        WriteFile(file, bytes.data(), static_cast<DWORD>(bytes.size()), &written, nullptr) &&
        written == bytes.size();
    // The handle is closed even after a failed write; a short write counts as failure.
    return CloseHandle(file) && ok;
}

} // namespace testsupport
