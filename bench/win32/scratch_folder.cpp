/*
 * Makes a fresh folder under the user's temporary path, keeps a list of each file copied into it,
 * and on destruction deletes those files and then the folder. Only files added through CopyIn are
 * deleted, and RemoveDirectoryW leaves a folder that is not empty.
 */
#include "bench/win32/scratch_folder.h"

#include <windows.h>

#include <stdexcept>

namespace bench {

ScratchFolder::ScratchFolder() {
    wchar_t temp[MAX_PATH + 1];
    const DWORD n = GetTempPathW(MAX_PATH + 1, temp);
    if (n == 0 || n > MAX_PATH) {
        throw std::runtime_error("no temporary folder");
    }
    const std::wstring base =
        std::wstring(temp, n) + L"startup-bench-" + std::to_wstring(GetCurrentProcessId()) + L"-";
    // Names end in the process id and a counter from 0 to 99; only a name that already exists
    // moves on to the next counter, and any other error ends the search.
    for (unsigned attempt = 0; attempt < 100; ++attempt) {
        const std::wstring candidate = base + std::to_wstring(attempt);
        if (CreateDirectoryW(candidate.c_str(), nullptr)) {
            path_ = candidate;
            return;
        }
        if (GetLastError() != ERROR_ALREADY_EXISTS) {
            break;
        }
    }
    throw std::runtime_error("cannot make a temporary folder");
}

ScratchFolder::~ScratchFolder() {
    for (const auto& file : files_) {
        DeleteFileW(file.c_str());
    }
    RemoveDirectoryW(path_.c_str());
}

std::wstring ScratchFolder::CopyIn(const std::wstring& source) {
    const auto slash = source.find_last_of(L"\\/");
    const std::wstring target =
        path_ + L"\\" + (slash == std::wstring::npos ? source : source.substr(slash + 1));
    if (!CopyFileW(source.c_str(), target.c_str(), TRUE)) {
        throw std::runtime_error("cannot copy a program into the temporary folder (error " +
                                 std::to_string(GetLastError()) + ")");
    }
    files_.push_back(target);
    return target;
}

} // namespace bench
