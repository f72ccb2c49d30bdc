/*
 * Tests the dictionary lookup tables and the addresses built from them. QueryAddressFor picks the
 * template for a language pair (0 to 4) and a direction (0 to 2), puts the text in at the
 * template's single %s and prefixes the base address, returning an empty optional when an index is
 * out of range. Further tests check that every template can be joined to the base with one slash
 * and expanded exactly once, and they pin the list texts and direction labels of each pair exactly
 * as the user sees them.
 */
#include "lookup/addresses.h"
#include "lookup/language_pairs.h"
#include "lookup/query_address.h"
#include "lookup/query_templates.h"

#include <gtest/gtest.h>

#include <string>

namespace {

using lookup::QueryAddressFor;

// Taken from the library, so that the expected addresses below hold whatever the base is; only
// WholeAddressAsTheServiceReceivesIt spells the whole address out.
const std::wstring Base = lookup::DictionaryBaseAddress;

TEST(QueryAddress, EveryPairAndDirection) {
    struct Case {
        int pair, direction;
        const wchar_t* expected; // after the base address, for the text Haus
    } cases[] = {
        {0, 0,
         L"/?searchLoc=-1&searchLocRelinked=-1&lp=ende&search=Haus&lang=de&searchLoc=1&"
         L"searchLocRelinked=1&search="},
        {0, 1,
         L"/?searchLoc=1&searchLocRelinked=1&lp=ende&search=Haus&lang=de&searchLoc=1&"
         L"searchLocRelinked=1&search="},
        {0, 2, L"/?search=Haus"},
        {1, 0,
         L"/?searchLoc=-1&searchLocRelinked=-1&lp=frde&search=Haus&lang=fr&searchLoc=-1&"
         L"searchLocRelinked=1&search="},
        {1, 1,
         L"/?searchLoc=1&searchLocRelinked=1&lp=frde&search=Haus&lang=fr&searchLoc=-1&"
         L"searchLocRelinked=1&search="},
        {1, 2, L"/?lang=fr&lp=frde&search=Haus"},
        {2, 0,
         L"/esde?searchLoc=-1&searchLocRelinked=-1&lp=esde&search=Haus&lp=esde&lang=de&"
         L"searchLocRelinked=1&search="},
        {2, 1,
         L"/esde?searchLoc=1&searchLocRelinked=1&lp=esde&search=Haus&lp=esde&lang=de&searchLoc=-1&"
         L"searchLocRelinked=1&search="},
        {2, 2, L"/esde?lang=de&lp=esde&search=Haus"},
        {3, 0,
         L"/itde?searchLoc=-1&searchLocRelinked=-1&lp=itde&search=Haus&lp=itde&lang=de&"
         L"searchLocRelinked=1&search="},
        {3, 1,
         L"/itde?searchLoc=1&searchLocRelinked=1&lp=itde&search=Haus&lp=itde&lang=de&searchLoc=-1&"
         L"searchLocRelinked=1&search="},
        {3, 2, L"/itde?lang=de&lp=itde&search=Haus"},
        {4, 0,
         L"/chde?searchLoc=-1&searchLocRelinked=-1&lp=chde&search=Haus&lp=chde&lang=de&"
         L"searchLocRelinked=1&search="},
        {4, 1,
         L"/chde?searchLoc=1&searchLocRelinked=1&lp=chde&search=Haus&lp=chde&lang=de&searchLoc=-1&"
         L"searchLocRelinked=1&search="},
        {4, 2, L"/chde?lang=de&lp=chde&search=Haus"},
    };
    // Direction 2 gives each pair's short form, while directions 0 and 1 open with searchLoc and
    // searchLocRelinked set to -1 and to 1; the expected strings pin every repeated parameter
    // exactly as the templates hold it.
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "pair " << c.pair << ", direction " << c.direction);
        EXPECT_EQ(QueryAddressFor(c.pair, c.direction, L"Haus"), Base + c.expected);
    }
}

TEST(QueryAddress, WholeAddressAsTheServiceReceivesIt) {
    // Base and template meet at exactly one "/".
    EXPECT_EQ(QueryAddressFor(0, 2, L"Haus"), L"http://dict.example/?search=Haus");
    EXPECT_EQ(QueryAddressFor(2, 2, L"Haus"),
              L"http://dict.example/esde?lang=de&lp=esde&search=Haus");
}

TEST(QueryAddress, TextGoesInUnaltered) {
    // A text of 2^20 characters shows that no length limit is applied.
    const std::wstring longText(1 << 20, L'x');
    struct Case {
        std::wstring text;
    } cases[] = {
        {L"a&b"},
        {L"   "},
        {L"#frag?x=%20+y"},
        {L"line1\r\nline2"},
        {L"Stra\u00dfe \u00e4\u00f6\u00fc"},
        {L"\u4e2d\u6587"},
        {longText},
    };
    // Nothing in the text is escaped or encoded: ampersands, percent signs, line breaks and
    // non-ASCII characters reach the address exactly as given.
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "text of " << c.text.size() << " characters");
        EXPECT_EQ(QueryAddressFor(0, 2, c.text), Base + L"/?search=" + c.text);
    }
}

// The text is put in once and not scanned again, so a text of %s%s stays as it is.
TEST(QueryAddress, TextHoldingThePlaceholderIsNotExpandedAgain) {
    EXPECT_EQ(QueryAddressFor(1, 2, L"%s%s"), Base + L"/?lang=fr&lp=frde&search=%s%s");
}

TEST(QueryAddress, IndexOutOfRangeGivesNothing) {
    // Pairs run from 0 to 4 and directions from 0 to 2; one step past either end on either axis
    // gives no address.
    for (auto [pair, direction] : {std::pair{-1, 0}, {5, 0}, {0, -1}, {0, 3}}) {
        EXPECT_FALSE(QueryAddressFor(pair, direction, L"Haus").has_value());
    }
}

TEST(QueryTemplates, EachHoldsThePlaceholderOnceAndStartsWithSlash) {
    for (const auto& row : lookup::QueryTemplates) {
        for (const wchar_t* t : row) {
            const std::wstring s = t;
            SCOPED_TRACE(testing::Message() << std::string(s.begin(), s.end()));
            // The leading slash is where the template meets the base, so the two join at exactly
            // one slash.
            EXPECT_EQ(s.front(), L'/');
            const auto first = s.find(L"%s");
            ASSERT_NE(first, std::wstring::npos);
            EXPECT_EQ(s.find(L"%s", first + 1), std::wstring::npos);
            // Only the stretch after the placeholder is checked for any further percent sign.
            EXPECT_EQ(s.find(L'%', first + 2), std::wstring::npos);
        }
    }
}

TEST(LanguagePairs, ListTextsAndDirectionLabelsOfEveryPair) {
    struct Case {
        const wchar_t* listText;
        const wchar_t* direction0Label;
        const wchar_t* direction1Label;
    } cases[] = {
        // clang-format off
        {L"english -> german or german -> english", L"English to german", L"German to English"},
        {L"frensh -> german or german -> frensh",   L"French to german",  L"German to French"},
        {L"spain   -> german or german -> spain",   L"Spain to german",   L"German to Spain"},
        {L"italian-> german or german -> italian",  L"Italian to german", L"German to italian"},
        {L"chinese-> german or german -> chinese",  L"Chinese to german", L"German to Chinese"},
        // clang-format on
    };
    // The table must have one row per pair, or the build fails.
    static_assert(sizeof cases / sizeof cases[0] == lookup::PairCount);
    for (int pair = 0; pair < lookup::PairCount; ++pair) {
        SCOPED_TRACE(testing::Message() << "pair " << pair);
        EXPECT_STREQ(lookup::LanguagePairs[pair].listText, cases[pair].listText);
        EXPECT_STREQ(lookup::LanguagePairs[pair].direction0Label, cases[pair].direction0Label);
        EXPECT_STREQ(lookup::LanguagePairs[pair].direction1Label, cases[pair].direction1Label);
    }
}

TEST(LanguagePairs, DirectionLabelsMatchTheStartState) {
    // The direction group starts with pair 0's labels; no relabelling runs at start.
    EXPECT_STREQ(lookup::LanguagePairs[0].direction0Label, L"English to german");
    EXPECT_STREQ(lookup::LanguagePairs[0].direction1Label, L"German to English");
    // Pair 2's list text keeps its run of blanks and is checked character for character.
    EXPECT_STREQ(lookup::LanguagePairs[2].listText, L"spain   -> german or german -> spain");
}

} // namespace
