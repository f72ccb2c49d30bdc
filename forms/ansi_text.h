// 8-bit text in the system's ANSI code page, as UTF-16.
#pragma once

#include <string>
#include <string_view>

namespace forms {

// 8-bit text in the system's ANSI code page as UTF-16.
std::wstring FromAnsi(std::string_view text);

} // namespace forms
