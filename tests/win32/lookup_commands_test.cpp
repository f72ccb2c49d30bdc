// The lookup commands of the real main window: the address each pair,
// direction and text give, the empty-text message, the browser's failures,
// and the relabelling of the directions.
#include "lookup/addresses.h"
#include "tests/fixtures/query_addresses.h"
#include "tests/win32/support/box_watcher.h"
#include "tests/win32/support/keyboard.h"
#include "tests/win32/support/main_window.h"

#include <gtest/gtest.h>

#include <string>

namespace {

using testsupport::BoxWatcher;
using testsupport::MainWindow;
using testsupport::PressChord;

const std::wstring Base = lookup::DictionaryBaseAddress;
const std::wstring TestTitle = L"win_lookup_commands_test"; // from this program's file name

// Presses Translate as the user does and returns the address the browser was handed.
std::wstring Translate(MainWindow& w) {
    const std::size_t before = w.navigations.size();
    SendMessageW(w.form().Button1.handle(), BM_CLICK, 0, 0);
    w.PumpUntil([&] { return w.navigations.size() > before; });
    return w.navigations.size() > before ? w.navigations.back() : L"(no navigation)";
}

TEST(Translate, EveryPairAndDirectionSendsItsTemplate) {
    MainWindow w;
    auto& f = w.form();
    f.Editbox1.SetText(L"Haus");
    for (int pair = 0; pair < 5; ++pair) {
        for (int direction = 0; direction < 3; ++direction) {
            SCOPED_TRACE(testing::Message() << "pair " << pair << ", direction " << direction);
            f.ComboBox1.SetItemIndex(pair);
            f.RadioGroup1.SetItemIndex(direction);
            EXPECT_EQ(Translate(w), Base + fixtures::kHausAddresses[pair][direction]);
        }
    }
    EXPECT_EQ(f.Editbox1.Text(), L"Haus"); // the text stays for the next lookup
}

TEST(Translate, TextGoesIntoTheAddressUnaltered) {
    MainWindow w;
    struct Case {
        const char* what;
        std::wstring text;
    } cases[] = {
        {"ampersand", L"a&b"},
        {"three blanks", L"   "},
        {"hash, percent, question mark, plus", L"#x%41?y+z"},
        {"umlauts", L"H\u00e4user \u00d6l Stra\u00dfe"},
        {"line breaks", L"one\r\ntwo"},
        {"a megabyte", std::wstring(1 << 20, L'w')},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        w.form().Editbox1.SetText(c.text);
        ASSERT_EQ(w.form().Editbox1.Text(), c.text); // the edit box keeps it whole
        EXPECT_EQ(Translate(w), Base + L"/?search=" + c.text);
    }
    EXPECT_TRUE(IsWindowVisible(w.handle()));
}

TEST(Translate, WhatTheSystemsCodePageCannotHoldGoesAsUtf8) {
    // The table is that of Windows-1252, the code page of a Western Windows
    // and of this test bed: it holds umlauts and the euro sign, but no
    // Chinese and nothing beyond the Basic Multilingual Plane.
    if (GetACP() != 1252) {
        GTEST_SKIP() << "the table is for Windows-1252; this system's code page is " << GetACP();
    }
    MainWindow w;
    struct Case {
        const wchar_t* text;
        const wchar_t* inTheAddress;
    } cases[] = {
        {L"Haus", L"Haus"},
        {L"H\u00e4user", L"H\u00e4user"},
        {L"a&b", L"a&b"},
        {L"\u5bb6", L"%E5%AE%B6"},
        {L"a\u5bb6b", L"a%E5%AE%B6b"},
        {L"\u20ac", L"\u20ac"},
        {L"\U0001F600", L"%F0%9F%98%80"},
        {L"\u8bcd\u5178", L"%E8%AF%8D%E5%85%B8"},
        // Characters the code page holds only as a look-alike go as UTF-8:
        // pinyin with tone marks, the typographic minus.
        {L"h\u01ceo", L"h%C7%8Eo"},
        {L"m\u0101", L"m%C4%81"},
        {L"5 \u2212 3", L"5 %E2%88%92 3"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::PrintToString(std::wstring(c.inTheAddress)));
        w.form().Editbox1.SetText(c.text);
        EXPECT_EQ(Translate(w), Base + L"/?search=" + c.inTheAddress);
        EXPECT_EQ(w.form().Editbox1.Text(), c.text); // the edit box keeps the text as typed
    }
}

TEST(Translate, EmptyTextShowsTheSimpleMessageAndLoadsNothing) {
    MainWindow w;
    BoxWatcher watcher;
    SendMessageW(w.form().Button1.handle(), BM_CLICK, 0, 0); // returns once the box is closed
    const auto box = watcher.Wait();
    ASSERT_TRUE(box);
    EXPECT_EQ(box->caption, TestTitle);
    EXPECT_EQ(box->text, L"Insert a text to translation");
    EXPECT_EQ(box->icon, nullptr);
    EXPECT_EQ(box->buttons, std::vector<std::wstring>{L"OK"});
    // In the middle of the screen.
    EXPECT_NEAR((box->rect.left + box->rect.right) / 2, GetSystemMetrics(SM_CXSCREEN) / 2, 1);
    EXPECT_NEAR((box->rect.top + box->rect.bottom) / 2, GetSystemMetrics(SM_CYSCREEN) / 2, 1);
    w.Pump(100);
    EXPECT_TRUE(w.navigations.empty());
}

TEST(BrowserCommands, HomeLoadsTheMakersPage) {
    MainWindow w;
    SendMessageW(w.form().Button6.handle(), BM_CLICK, 0, 0);
    ASSERT_TRUE(w.PumpUntil([&] { return !w.navigations.empty(); }));
    EXPECT_EQ(w.navigations.front(), lookup::HomePageAddress);
}

TEST(BrowserCommands, FailuresReachTheStandardErrorBoxAndTheWindowGoesOn) {
    MainWindow w;
    auto& f = w.form();
    struct Case {
        const char* button;
        HWND hwnd;
    } cases[] = {
        {"<<<", f.Button3.handle()}, {">>>", f.Button4.handle()}, {"Refresh", f.Button5.handle()}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.button);
        // Before any page the browser has nothing to go back, forward or reload to.
        BoxWatcher watcher;
        SendMessageW(c.hwnd, BM_CLICK, 0, 0);
        const auto box = watcher.Wait();
        ASSERT_TRUE(box);
        EXPECT_EQ(box->caption, TestTitle);
        EXPECT_EQ(box->icon, LoadIconW(nullptr, IDI_ERROR));
        EXPECT_EQ(box->buttons, std::vector<std::wstring>{L"OK"});
        ASSERT_FALSE(box->text.empty());
        EXPECT_EQ(box->text.back(), L'.');
    }
    EXPECT_TRUE(w.navigations.empty());
    // The window goes on working.
    f.Editbox1.SetText(L"Haus");
    EXPECT_EQ(Translate(w), Base + L"/?search=Haus");
}

TEST(PairList, PickingAPairRelabelsTheFirstTwoDirectionsAndKeepsTheSelection) {
    MainWindow w;
    auto& f = w.form();
    f.RadioGroup1.SetItemIndex(0);
    SetFocus(f.ComboBox1.handle());
    struct Step {
        WORD key; // as the user picks with the keyboard
        int pair;
        const wchar_t* label0;
        const wchar_t* label1;
    } steps[] = {
        {VK_DOWN, 1, L"French to german", L"German to French"},
        {VK_DOWN, 2, L"Spain to german", L"German to Spain"},
        {VK_DOWN, 3, L"Italian to german", L"German to italian"},
        {VK_DOWN, 4, L"Chinese to german", L"German to Chinese"},
        {VK_HOME, 0, L"English to german", L"German to English"},
    };
    for (const auto& s : steps) {
        SCOPED_TRACE(testing::Message() << "pair " << s.pair);
        PressChord({s.key});
        ASSERT_TRUE(w.PumpUntil([&] { return f.RadioGroup1.ItemText(0) == s.label0; }));
        EXPECT_EQ(f.ComboBox1.ItemIndex(), s.pair);
        EXPECT_EQ(f.RadioGroup1.ItemText(1), s.label1);
        EXPECT_EQ(f.RadioGroup1.ItemText(2), L"Auto");
        EXPECT_EQ(f.RadioGroup1.ItemIndex(), 0);
    }
    EXPECT_TRUE(w.navigations.empty()); // picking looks nothing up

    // The next lookup uses the new pair with the kept direction.
    PressChord({VK_DOWN});
    ASSERT_TRUE(w.PumpUntil([&] { return f.RadioGroup1.ItemText(0) == L"French to german"; }));
    f.Editbox1.SetText(L"maison");
    EXPECT_EQ(Translate(w),
              Base +
                  L"/?searchLoc=-1&searchLocRelinked=-1&lp=frde&search=maison&lang=fr&searchLoc=-1&"
                  L"searchLocRelinked=1&search=");
}

} // namespace
