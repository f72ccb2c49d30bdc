// UTF-8 text and the program's wide strings.
#include "forms/utf8.h"

#include <cstdint>
#include <type_traits>

namespace forms {
namespace {

constexpr char32_t kReplacement = 0xFFFD;

bool IsSurrogate(char32_t c) {
    return c >= 0xD800 && c <= 0xDFFF;
}

void AppendUtf8(std::string& out, char32_t c) {
    // Values past U+10FFFF and lone surrogates are encoded as U+FFFD.
    if (c > 0x10FFFF || IsSurrogate(c)) {
        c = kReplacement;
    }
    if (c < 0x80) {
        out.push_back(static_cast<char>(c));
    } else if (c < 0x800) {
        // Example: U+00E9 becomes the bytes 0xC3 0xA9.
        out.push_back(static_cast<char>(0xC0 | (c >> 6)));
        out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
    } else if (c < 0x10000) {
        out.push_back(static_cast<char>(0xE0 | (c >> 12)));
        out.push_back(static_cast<char>(0x80 | ((c >> 6) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
    } else {
        out.push_back(static_cast<char>(0xF0 | (c >> 18)));
        out.push_back(static_cast<char>(0x80 | ((c >> 12) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | ((c >> 6) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
    }
}

void AppendWide(std::wstring& out, char32_t c) {
    // Only 16-bit wchar_t needs pairs; 32-bit wchar_t takes every value as one unit.
    if constexpr (sizeof(wchar_t) == 2) {
        if (c >= 0x10000) {
            c -= 0x10000;
            // Example: U+1F600 becomes 0xD83D 0xDE00.
            out.push_back(static_cast<wchar_t>(0xD800 + (c >> 10)));
            out.push_back(static_cast<wchar_t>(0xDC00 + (c & 0x3FF)));
            return;
        }
    }
    out.push_back(static_cast<wchar_t>(c));
}

// The character at text[i] (a surrogate pair where wchar_t has 16 bits);
// moves i past it.
char32_t NextWide(std::wstring_view text, std::size_t& i) {
    // Going through the unsigned type of wchar_t keeps values at 0x8000 and above from
    // sign-extending where wchar_t is signed.
    const auto c = static_cast<char32_t>(static_cast<std::make_unsigned_t<wchar_t>>(text[i++]));
    if constexpr (sizeof(wchar_t) == 2) {
        // A high surrogate without a following low one is returned alone, and AppendUtf8 then
        // turns it into U+FFFD.
        if (c >= 0xD800 && c <= 0xDBFF && i < text.size()) {
            const auto low =
                static_cast<char32_t>(static_cast<std::make_unsigned_t<wchar_t>>(text[i]));
            if (low >= 0xDC00 && low <= 0xDFFF) {
                ++i;
                return 0x10000 + ((c - 0xD800) << 10) + (low - 0xDC00);
            }
        }
    }
    return c;
}

// The character at text[i] and how many bytes it takes; an invalid or cut
// sequence (an overlong form, a surrogate, past U+10FFFF) is U+FFFD for its
// first byte.
char32_t NextUtf8(std::string_view text, std::size_t i, std::size_t& length) {
    const auto byte = [&](std::size_t k) { return static_cast<std::uint8_t>(text[i + k]); };
    const std::uint8_t lead = byte(0);
    // On every failure length stays 1, so decoding resumes at the very next byte.
    length = 1;
    if (lead < 0x80) {
        return lead;
    }
    std::size_t count = 0;
    char32_t c = 0;
    char32_t least = 0;
    if ((lead & 0xE0) == 0xC0) {
        count = 2;
        c = lead & 0x1F;
        least = 0x80;
    } else if ((lead & 0xF0) == 0xE0) {
        count = 3;
        c = lead & 0x0F;
        least = 0x800;
    } else if ((lead & 0xF8) == 0xF0) {
        count = 4;
        c = lead & 0x07;
        least = 0x10000;
    } else {
        // A continuation byte in the lead position, or a lead of 0xF8 or above, lands here.
        return kReplacement;
    }
    // A sequence cut off by the end of the text is rejected before any of its bytes past the end
    // are read.
    if (i + count > text.size()) {
        return kReplacement;
    }
    for (std::size_t k = 1; k < count; ++k) {
        if ((byte(k) & 0xC0) != 0x80) {
            return kReplacement;
        }
        c = (c << 6) | (byte(k) & 0x3F);
    }
    // Overlong forms are caught by least. Example: the bytes C0 80 decode to 0, which is below
    // 0x80.
    if (c < least || c > 0x10FFFF || IsSurrogate(c)) {
        return kReplacement;
    }
    length = count;
    return c;
}

} // namespace

std::string ToUtf8(std::wstring_view text) {
    std::string out;
    out.reserve(text.size());
    for (std::size_t i = 0; i < text.size();) {
        AppendUtf8(out, NextWide(text, i));
    }
    return out;
}

std::wstring FromUtf8(std::string_view text) {
    std::wstring out;
    // Each byte yields at most one wide unit, so the text's byte count is enough room.
    out.reserve(text.size());
    for (std::size_t i = 0; i < text.size();) {
        std::size_t length = 1;
        AppendWide(out, NextUtf8(text, i, length));
        i += length;
    }
    return out;
}

} // namespace forms
