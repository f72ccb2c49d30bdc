// The text as it goes into a query address.
#include "lookup/address_text.h"

namespace lookup {
namespace {

bool IsHighSurrogate(wchar_t c) {
    return c >= 0xD800 && c <= 0xDBFF;
}

bool IsLowSurrogate(wchar_t c) {
    return c >= 0xDC00 && c <= 0xDFFF;
}

// Writes the code point as one to four UTF-8 bytes, each as "%" and two upper-case hex digits:
// U+00E4 is below 0x800 and gives 0xC0 | 0x03 and 0x80 | 0x24, so "%C3%A4".
void AppendPercentEncodedUtf8(std::wstring& out, char32_t codePoint) {
    unsigned char bytes[4];
    int count = 0;
    if (codePoint < 0x80) {
        bytes[count++] = static_cast<unsigned char>(codePoint);
    } else if (codePoint < 0x800) {
        bytes[count++] = static_cast<unsigned char>(0xC0 | (codePoint >> 6));
        bytes[count++] = static_cast<unsigned char>(0x80 | (codePoint & 0x3F));
    } else if (codePoint < 0x10000) {
        bytes[count++] = static_cast<unsigned char>(0xE0 | (codePoint >> 12));
        bytes[count++] = static_cast<unsigned char>(0x80 | ((codePoint >> 6) & 0x3F));
        bytes[count++] = static_cast<unsigned char>(0x80 | (codePoint & 0x3F));
    } else {
        bytes[count++] = static_cast<unsigned char>(0xF0 | (codePoint >> 18));
        bytes[count++] = static_cast<unsigned char>(0x80 | ((codePoint >> 12) & 0x3F));
        bytes[count++] = static_cast<unsigned char>(0x80 | ((codePoint >> 6) & 0x3F));
        bytes[count++] = static_cast<unsigned char>(0x80 | (codePoint & 0x3F));
    }
    static constexpr wchar_t kHex[] = L"0123456789ABCDEF";
    for (int i = 0; i < count; ++i) {
        out.push_back(L'%');
        out.push_back(kHex[bytes[i] >> 4]);
        out.push_back(kHex[bytes[i] & 0x0F]);
    }
}

} // namespace

std::wstring TextForAddress(std::wstring_view text, const CodePageHolds& holds) {
    std::wstring out;
    // The result is never shorter than the input, because every character is either copied as it
    // is or percent-encoded into a longer form.
    out.reserve(text.size());
    for (std::size_t i = 0; i < text.size();) {
        const wchar_t c = text[i];
        if (c < 0x80) {
            out.push_back(c);
            ++i;
            continue;
        }
        std::size_t units = 1;
        char32_t codePoint = static_cast<char32_t>(c);
        // A high surrogate followed by a low one forms a single code point: D83D DE00 gives
        // 0x10000 + (0x3D << 10) + 0x200 = 0x1F600.
        if (IsHighSurrogate(c) && i + 1 < text.size() && IsLowSurrogate(text[i + 1])) {
            units = 2;
            codePoint = 0x10000 + ((static_cast<char32_t>(c) - 0xD800) << 10) +
                        (static_cast<char32_t>(text[i + 1]) - 0xDC00);
        } else if (IsHighSurrogate(c) || IsLowSurrogate(c)) {
            AppendPercentEncodedUtf8(out, 0xFFFD);
            ++i;
            continue;
        }
        // holds sees a surrogate pair as one two-unit view, and afterwards i moves past both
        // units.
        const std::wstring_view character = text.substr(i, units);
        if (holds(character)) {
            out.append(character);
        } else {
            AppendPercentEncodedUtf8(out, codePoint);
        }
        i += units;
    }
    return out;
}

} // namespace lookup
