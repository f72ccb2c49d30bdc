// 8-bit text of the Windows ANSI code page, and what an address carries as itself, on Linux.
#include "forms/ansi_text.h"

#include <cstdint>

namespace forms {
namespace {

// Windows-1252's 0x80..0x9F; 0: no character there.
constexpr char16_t kHighControls[32] = {
    0x20AC, 0,      0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
    0x2039, 0x0152, 0,      0x017D, 0,      0,      0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
    0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0,      0x017E, 0x0178,
};

} // namespace

// The texts the program shares with its Windows build are 8-bit text of the
// Western code page, Windows-1252; Linux has no ANSI code page of its own.
std::wstring FromAnsi(std::string_view text) {
    std::wstring out;
    out.reserve(text.size());
    for (char c : text) {
        const auto byte = static_cast<std::uint8_t>(c);
        if (byte >= 0x80 && byte <= 0x9F) {
            const char16_t mapped = kHighControls[byte - 0x80];
            out.push_back(static_cast<wchar_t>(mapped ? mapped : 0xFFFD));
        } else {
            out.push_back(static_cast<wchar_t>(byte));
        }
    }
    return out;
}

// The web view sends an address as UTF-8, so no character beyond ASCII goes
// in as itself: each is percent-encoded as UTF-8, which is what the service
// receives from any browser.
bool AnsiCodePageHolds(std::wstring_view /*character*/) {
    return false;
}

} // namespace forms
