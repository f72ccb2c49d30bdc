// Building the query address for a pair, a direction and a text.
#include "lookup/query_address.h"

#include "lookup/addresses.h"
#include "lookup/query_templates.h"

namespace lookup {

std::wstring BuildQueryAddress(std::wstring_view baseAddress, std::wstring_view queryTemplate,
                               std::wstring_view text) {
    static constexpr std::wstring_view placeholder = L"%s";
    std::wstring address;
    address.reserve(baseAddress.size() + queryTemplate.size() + text.size());
    address.append(baseAddress);
    // Only the first "%s" is replaced. A template without one is appended whole, and the text is
    // dropped.
    const auto at = queryTemplate.find(placeholder);
    if (at == std::wstring_view::npos) {
        address.append(queryTemplate);
        return address;
    }
    address.append(queryTemplate.substr(0, at));
    address.append(text);
    // For base "B", template "/?search=%s" and text "Haus", the result is "B/?search=Haus".
    address.append(queryTemplate.substr(at + placeholder.size()));
    return address;
}

std::optional<std::wstring> QueryAddressFor(int pairIndex, int directionIndex,
                                            std::wstring_view text) {
    // Both indices are checked before they index QueryTemplates, whose bounds are PairCount and
    // DirectionCount.
    if (pairIndex < 0 || pairIndex >= PairCount || directionIndex < 0 ||
        directionIndex >= DirectionCount) {
        return std::nullopt;
    }
    return BuildQueryAddress(DictionaryBaseAddress, QueryTemplates[pairIndex][directionIndex],
                             text);
}

} // namespace lookup
