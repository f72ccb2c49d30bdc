/*
 * Fetches the executable's path into a buffer of MAX_PATH characters, doubling it while a result
 * fills it completely.
 */
#include "forms/module_path.h"

#include <windows.h>

namespace forms {

std::wstring ExecutablePath() {
    std::wstring path(MAX_PATH, L'\0');
    for (;;) {
        const DWORD n = GetModuleFileNameW(nullptr, path.data(), static_cast<DWORD>(path.size()));
        if (n < path.size()) {
            path.resize(n);
            return path;
        }
        path.resize(path.size() * 2);
    }
}

} // namespace forms
