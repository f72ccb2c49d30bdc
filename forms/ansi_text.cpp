// 8-bit text in the system's ANSI code page, as UTF-16.
#include "forms/ansi_text.h"

#include <windows.h>

namespace forms {

std::wstring FromAnsi(std::string_view text) {
    if (text.empty()) {
        return {};
    }
    const int size = static_cast<int>(text.size());
    const int wide = MultiByteToWideChar(CP_ACP, 0, text.data(), size, nullptr, 0);
    std::wstring result(static_cast<std::size_t>(wide), L'\0');
    MultiByteToWideChar(CP_ACP, 0, text.data(), size, result.data(), wide);
    return result;
}

} // namespace forms
