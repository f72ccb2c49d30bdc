// The system's ANSI code page: which characters it holds as themselves, with
// the characters it maps only to a look-alike ("best fit") among them.
#include "forms/ansi_text.h"
#include "tests/fixtures/windows_1252.h"

#include <gtest/gtest.h>

#include <windows.h>

#include <string>

namespace {

// Whether the code page converts the character to some byte without its
// default character, look-alikes allowed: what a conversion without
// WC_NO_BEST_FIT_CHARS would take as held.
bool ConvertsToSomeByte(std::wstring_view character) {
    char bytes[8];
    BOOL usedDefault = FALSE;
    const int written =
        WideCharToMultiByte(CP_ACP, 0, character.data(), static_cast<int>(character.size()), bytes,
                            static_cast<int>(sizeof bytes), nullptr, &usedDefault);
    return written > 0 && !usedDefault;
}

TEST(AnsiCodePageHolds, Windows1252HoldsItsOwnCharactersAndNoLookAlike) {
    // Windows-1252: the code page of a Western Windows and of this test bed.
    if (GetACP() != 1252) {
        GTEST_SKIP() << "the table is for Windows-1252; this system's code page is " << GetACP();
    }
    const struct {
        const char* what;
        std::wstring character;
        bool held;
    } cases[] = {
        {"a letter", L"a", true},
        {"an umlaut", L"\u00E4", true},
        {"the last Latin-1 letter", L"\u00FF", true},
        {"a no-break space", L"\u00A0", true},
        {"the euro sign (0x80)", L"\u20AC", true},
        {"the ligature OE (0x8C)", L"\u0152", true},
        {"the em dash (0x97)", L"\u2014", true},
        {"the trade mark sign (0x99)", L"\u2122", true},
        // Best fit only: a look-alike would send another word.
        {"a with caron (pinyin third tone)", L"\u01CE", false},
        {"a with macron (pinyin first tone)", L"\u0101", false},
        {"capital A with macron", L"\u0100", false},
        {"the minus sign", L"\u2212", false},
        {"l with stroke", L"\u0142", false},
        {"a fullwidth A", L"\uFF21", false},
        // No mapping at all.
        {"a Chinese character", L"\u5BB6", false},
        {"beyond the BMP (a surrogate pair)", L"\U0001F600", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(forms::AnsiCodePageHolds(c.character), c.held);
    }
    // The look-alike cases are real ones on this system: without refusing
    // best fit, the code page would turn them into some byte.
    for (const wchar_t* lookAlike : {L"\u01CE", L"\u0101", L"\u2212", L"\u0142"}) {
        EXPECT_TRUE(ConvertsToSomeByte(lookAlike))
            << "no best-fit mapping here for U+" << std::hex << static_cast<unsigned>(*lookAlike);
    }
}

TEST(FromAnsi, EveryByteOfWindows1252ReadsAsItsCharacter) {
    if (GetACP() != 1252) {
        GTEST_SKIP() << "the table is for Windows-1252; this system's code page is " << GetACP();
    }
    for (unsigned byte = 1; byte <= 0xFF; ++byte) {
        const char text = static_cast<char>(byte);
        // Latin-1 outside 0x80 to 0x9F; there the code page's table, and
        // Windows reads the five bytes it has no character for as the C1
        // controls of the same number.
        wchar_t expected = static_cast<wchar_t>(byte);
        if (byte >= 0x80 && byte <= 0x9F && fixtures::kWindows1252From0x80[byte - 0x80] != 0) {
            expected = static_cast<wchar_t>(fixtures::kWindows1252From0x80[byte - 0x80]);
        }
        EXPECT_EQ(forms::FromAnsi(std::string_view(&text, 1)), std::wstring(1, expected))
            << "byte 0x" << std::hex << byte;
    }
    EXPECT_EQ(forms::FromAnsi(""), L"");
    EXPECT_EQ(forms::FromAnsi(std::string("a\0b", 3)), std::wstring(L"a\0b", 3));
}

} // namespace
