// Where the running program lives, and the title derived from its name.
#include "forms/module_path.h"

#include "forms/error_text.h"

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

const std::wstring& ApplicationTitle() {
    static const std::wstring title = ApplicationTitleFromPath(ExecutablePath());
    return title;
}

} // namespace forms
