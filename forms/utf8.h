// UTF-8 text and the program's wide strings.
#pragma once

#include <string>
#include <string_view>

namespace forms {

// Wide text (UTF-16 where wchar_t has 16 bits, UTF-32 where it has 32) as
// UTF-8 and back; what is no valid character (a lone surrogate, a bad byte
// sequence) becomes U+FFFD, and so does a NUL byte of UTF-8 text.
std::string ToUtf8(std::wstring_view text);
std::wstring FromUtf8(std::string_view text);

} // namespace forms
