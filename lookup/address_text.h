// The text as it goes into a query address: what the system's ANSI code page
// cannot hold, percent-encoded as UTF-8.
#pragma once

#include <functional>
#include <string>
#include <string_view>

namespace lookup {

// Whether the system's ANSI code page holds one character, given as its
// UTF-16 code units (one unit, or a surrogate pair).
using CodePageHolds = std::function<bool(std::wstring_view character)>;

// The text for the address: every character that the code page holds goes in
// unaltered, as the service has always received it (umlauts, "&", "%" and
// blanks included); every other one goes in percent-encoded as UTF-8, since
// the browser control would send it as a "?" (家 gives %E5%AE%B6). A lone
// surrogate, which is no character, goes in as U+FFFD. ASCII is held by
// every ANSI code page and is never asked about.
std::wstring TextForAddress(std::wstring_view text, const CodePageHolds& holds);

} // namespace lookup
