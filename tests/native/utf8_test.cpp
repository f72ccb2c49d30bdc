// UTF-8 and the program's wide strings, at the edges of each encoded length
// and with what is no valid character.
#include "forms/utf8.h"

#include <gtest/gtest.h>

#include <string>

namespace {

using forms::FromUtf8;
using forms::ToUtf8;

// Characters at the edges of each UTF-8 length, and their bytes.
const struct Character {
    // Names the case in failure messages.
    const char* what;
    char32_t code;
    // The exact UTF-8 encoding, held as std::string so the NUL case keeps its one byte.
    std::string bytes;
} kCharacters[] = {
    {"the NUL character", 0x0000, std::string("\0", 1)},
    {"the last ASCII character", 0x007F, "\x7F"},
    {"the first of two bytes", 0x0080, "\xC2\x80"},
    {"a letter of two bytes", 0x00FC, "\xC3\xBC"},
    {"the last of two bytes", 0x07FF, "\xDF\xBF"},
    {"the first of three bytes", 0x0800, "\xE0\xA0\x80"},
    {"the last before the surrogates", 0xD7FF, "\xED\x9F\xBF"},
    {"the first after the surrogates", 0xE000, "\xEE\x80\x80"},
    {"U+FFFF", 0xFFFF, "\xEF\xBF\xBF"},
    {"U+10000, the first of four bytes", 0x10000, "\xF0\x90\x80\x80"},
    {"an emoji", 0x1F600, "\xF0\x9F\x98\x80"},
    {"U+10FFFF, the last character", 0x10FFFF, "\xF4\x8F\xBF\xBF"},
};

// Widens each UTF-32 unit to one wchar_t without checking, so lone surrogates and values past
// U+10FFFF reach ToUtf8 as they are.
std::wstring Wide(std::u32string_view text) {
    std::wstring out;
    for (const char32_t c : text) {
        out.push_back(static_cast<wchar_t>(c));
    }
    return out;
}

// One wchar_t must hold a whole code point for Wide and the single-unit cases to mean what they
// say.
static_assert(sizeof(wchar_t) == 4, "wide text on Linux is UTF-32");

TEST(Utf8, EveryCharacterAtTheEdgesOfEachLengthGoesBothWaysUnchanged) {
    for (const Character& c : kCharacters) {
        const std::wstring wide = Wide(std::u32string(1, c.code));
        EXPECT_EQ(ToUtf8(wide), c.bytes) << c.what;
        // NUL goes one way only: FromUtf8 turns a NUL byte into U+FFFD, as a byte case below
        // expects.
        if (c.code != 0) {
            EXPECT_EQ(FromUtf8(c.bytes), wide) << c.what;
        }
    }
    // Characters of one, two, three and four bytes in a row must encode without gaps or merging.
    EXPECT_EQ(ToUtf8(L"Haus \u00FCber \u6F22\u5B57 \U0001F600"),
              "Haus \xC3\xBC"
              "ber \xE6\xBC\xA2\xE5\xAD\x97 \xF0\x9F\x98\x80");
    EXPECT_EQ(ToUtf8(L""), "");
    EXPECT_EQ(FromUtf8(""), L"");
}

// Each invalid wide unit becomes one U+FFFD, three bytes, and its neighbours stay untouched.
TEST(Utf8, WideTextThatIsNoCharacterBecomesTheReplacementCharacter) {
    const struct {
        const char* what;
        std::u32string wide;
        std::string bytes;
    } cases[] = {
        {"a lone high surrogate",
         U"a\xD800"
         "b",
         "a\xEF\xBF\xBD"
         "b"},
        {"a lone low surrogate", U"\xDFFF", "\xEF\xBF\xBD"},
        {"a surrogate pair is two lone halves in UTF-32", U"\xD83D\xDE00",
         "\xEF\xBF\xBD\xEF\xBF\xBD"},
        {"just past U+10FFFF", U"\x110000", "\xEF\xBF\xBD"},
        {"far past U+10FFFF", std::u32string(1, char32_t{0x7FFFFFFF}), "\xEF\xBF\xBD"},
    };
    // A surrogate pair gives two replacements because each half is judged alone in UTF-32.
    for (const auto& c : cases) {
        EXPECT_EQ(ToUtf8(Wide(c.wide)), c.bytes) << c.what;
    }
    // A negative wchar_t is a code far past U+10FFFF.
    EXPECT_EQ(ToUtf8(std::wstring(1, static_cast<wchar_t>(-1))), "\xEF\xBF\xBD");
}

// Lead bytes that cannot start a valid sequence, overlong forms, encoded surrogates, values past
// U+10FFFF and sequences cut short are all invalid.
TEST(Utf8, BytesThatAreNoCharacterBecomeOneReplacementCharacterEach) {
    // Each byte of a bad sequence that does not start a good one is U+FFFD of
    // its own, and reading goes on at the next byte.
    const struct {
        const char* what;
        std::string bytes;
        std::u32string wide;
    } cases[] = {
        {"a NUL byte", std::string("a\0b", 3),
         U"a\xFFFD"
         "b"},
        {"a lone continuation byte",
         "a\x80"
         "b",
         U"a\xFFFD"
         "b"},
        {"bytes that never occur", "\xFE\xFF", U"\xFFFD\xFFFD"},
        {"an overlong NUL", "\xC0\x80", U"\xFFFD\xFFFD"},
        {"an overlong slash", "\xC1\xAF", U"\xFFFD\xFFFD"},
        {"an overlong of three bytes", "\xE0\x80\xAF", U"\xFFFD\xFFFD\xFFFD"},
        {"an overlong of four bytes", "\xF0\x8F\xBF\xBF", U"\xFFFD\xFFFD\xFFFD\xFFFD"},
        {"an encoded high surrogate", "\xED\xA0\x80", U"\xFFFD\xFFFD\xFFFD"},
        {"an encoded low surrogate", "\xED\xBF\xBF", U"\xFFFD\xFFFD\xFFFD"},
        {"just past U+10FFFF", "\xF4\x90\x80\x80", U"\xFFFD\xFFFD\xFFFD\xFFFD"},
        {"a lead byte past U+10FFFF", "\xF5\x80\x80\x80", U"\xFFFD\xFFFD\xFFFD\xFFFD"},
        {"a five-byte form", "\xF8\x88\x80\x80\x80", U"\xFFFD\xFFFD\xFFFD\xFFFD\xFFFD"},
        {"two bytes cut at the end", "a\xC3", U"a\xFFFD"},
        {"three bytes cut at the end", "\xE2\x82", U"\xFFFD\xFFFD"},
        {"four bytes cut at the end", "\xF0\x9F\x98", U"\xFFFD\xFFFD\xFFFD"},
        {"a sequence cut by ASCII",
         "\xE2\x82"
         "A",
         U"\xFFFD\xFFFD"
         "A"},
        {"a sequence cut by another lead", "\xC3\xC3\xBC", U"\xFFFD\x00FC"},
    };
    // E.g. "\xC3\xC3\xBC": the first lead byte meets another lead, so it alone becomes U+FFFD and
    // reading resumes at the second, which decodes to U+00FC.
    for (const auto& c : cases) {
        EXPECT_EQ(FromUtf8(c.bytes), Wide(c.wide)) << c.what;
    }
}

} // namespace
