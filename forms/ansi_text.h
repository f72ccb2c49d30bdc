// 8-bit text in the system's ANSI code page, as UTF-16.
#pragma once

#include <string>
#include <string_view>

namespace forms {

// 8-bit text in the system's ANSI code page as UTF-16.
std::wstring FromAnsi(std::string_view text);

// Whether the system's ANSI code page holds the character (its UTF-16 code
// units) as itself: no default character, no best-fit look-alike.
bool AnsiCodePageHolds(std::wstring_view character);

} // namespace forms
