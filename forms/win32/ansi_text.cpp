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

bool AnsiCodePageHolds(std::wstring_view character) {
    // A UTF-8 system code page (a Windows 10 option) holds every character,
    // and takes neither of the flags below.
    if (GetACP() == CP_UTF8) {
        return true;
    }
    char bytes[8];
    BOOL usedDefault = FALSE;
    const int written = WideCharToMultiByte(
        CP_ACP, WC_NO_BEST_FIT_CHARS, character.data(), static_cast<int>(character.size()), bytes,
        static_cast<int>(sizeof bytes), nullptr, &usedDefault);
    return written > 0 && !usedDefault;
}

} // namespace forms
