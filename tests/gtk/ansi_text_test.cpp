// The Western code page's 8-bit text on Linux, read by the program's own table,
// and the answer that no character goes into an address as itself.
#include "forms/ansi_text.h"
#include "tests/fixtures/windows_1252.h"

#include <gtest/gtest.h>

#include <string>

namespace {

TEST(FromAnsi, EveryByteReadsAsItsWindows1252Character) {
    for (unsigned byte = 1; byte <= 0xFF; ++byte) {
        const char text = static_cast<char>(byte);
        // Latin-1 outside 0x80 to 0x9F; there the code page's table, and the
        // replacement character where the code page has none.
        wchar_t expected = static_cast<wchar_t>(byte);
        if (byte >= 0x80 && byte <= 0x9F) {
            const char16_t mapped = fixtures::kWindows1252From0x80[byte - 0x80];
            expected = mapped != 0 ? static_cast<wchar_t>(mapped) : L'\uFFFD';
        }
        EXPECT_EQ(forms::FromAnsi(std::string_view(&text, 1)), std::wstring(1, expected))
            << "byte 0x" << std::hex << byte;
    }
    EXPECT_EQ(forms::FromAnsi(""), L"");
    EXPECT_EQ(forms::FromAnsi(std::string("a\0b", 3)), std::wstring(L"a\0b", 3));
    EXPECT_EQ(forms::FromAnsi("Wrong HOTKEY defined. \r\nNO hotkey available"),
              L"Wrong HOTKEY defined. \r\nNO hotkey available");
}

TEST(AnsiCodePageHolds, NothingBeyondAsciiGoesIntoAnAddressAsItself) {
    // The web view sends addresses as UTF-8: a Latin-1 letter too goes
    // percent-encoded.
    for (const wchar_t* character : {L"\u00E4", L"\u20AC", L"\u01CE", L"\u5BB6", L"\U0001F600"}) {
        EXPECT_FALSE(forms::AnsiCodePageHolds(character))
            << "U+" << std::hex << static_cast<unsigned>(*character);
    }
}

} // namespace
