// The text as it goes into a query address, over code pages of the tests'
// own: what the code page holds stays, the rest goes as UTF-8.
#include "lookup/address_text.h"

#include <gtest/gtest.h>

#include <string>

namespace {

using lookup::TextForAddress;

// A Western code page (Windows-1252): Latin-1 and the euro sign.
bool Western(std::wstring_view c) {
    return c.size() == 1 && (c[0] <= 0xFF || c[0] == 0x20AC);
}

// A Chinese code page: ASCII and the CJK ideographs, nothing Latin beyond.
bool Chinese(std::wstring_view c) {
    return c.size() == 1 && (c[0] < 0x80 || (c[0] >= 0x4E00 && c[0] <= 0x9FFF));
}

TEST(TextForAddress, WhatTheCodePageHoldsStaysTheRestGoesAsUtf8) {
    struct Case {
        const wchar_t* text;
        const wchar_t* western;
        const wchar_t* chinese;
    };
    // clang-format off
    const Case cases[] = {
        {L"Haus",            L"Haus",                L"Haus"},
        {L"H\u00e4user",     L"H\u00e4user",         L"H%C3%A4user"},
        {L"a&b %41+#",       L"a&b %41+#",           L"a&b %41+#"},
        {L"\u5bb6",          L"%E5%AE%B6",           L"\u5bb6"},
        {L"a\u5bb6b",        L"a%E5%AE%B6b",         L"a\u5bb6b"},
        {L"\u20ac",          L"\u20ac",              L"%E2%82%AC"},
        {L"\u00df\u0100",    L"\u00df%C4%80",        L"%C3%9F%C4%80"},
        {L"\U0001F600",      L"%F0%9F%98%80",        L"%F0%9F%98%80"},
        {L"",                L"",                    L""},
    };
    // clang-format on
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::PrintToString(std::wstring(c.text)));
        EXPECT_EQ(TextForAddress(c.text, &Western), c.western);
        EXPECT_EQ(TextForAddress(c.text, &Chinese), c.chinese);
    }
}

TEST(TextForAddress, LoneSurrogatesGoAsReplacementCharacters) {
    const auto holdsAll = [](std::wstring_view) { return true; };
    const std::wstring high(1, static_cast<wchar_t>(0xD83D));
    const std::wstring low(1, static_cast<wchar_t>(0xDE00));
    EXPECT_EQ(TextForAddress(L"a" + high + L"b", holdsAll), L"a%EF%BF%BDb");
    EXPECT_EQ(TextForAddress(low + L"x", holdsAll), L"%EF%BF%BDx");
    EXPECT_EQ(TextForAddress(L"x" + high, holdsAll), L"x%EF%BF%BD");
    EXPECT_EQ(TextForAddress(low + high, holdsAll), L"%EF%BF%BD%EF%BF%BD");
}

TEST(TextForAddress, AsciiIsNeverAskedAbout) {
    int asked = 0;
    const auto counting = [&](std::wstring_view) {
        ++asked;
        return false;
    };
    EXPECT_EQ(TextForAddress(std::wstring(1 << 20, L'x'), counting), std::wstring(1 << 20, L'x'));
    EXPECT_EQ(asked, 0);
}

} // namespace
