// Building the query address for a pair, a direction and a text.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace lookup {

// Base address directly followed by the template with its "%s" replaced by
// the text, unaltered: no escaping, no percent-encoding, no trimming, no limit.
std::wstring BuildQueryAddress(std::wstring_view baseAddress, std::wstring_view queryTemplate,
                               std::wstring_view text);

// The query address for a pair index and direction index, with
// DictionaryBaseAddress in front; nothing when either index is out of range.
std::optional<std::wstring> QueryAddressFor(int pairIndex, int directionIndex,
                                            std::wstring_view text);

} // namespace lookup
