// Windows' US English key names, read through the hotkey text parser.
#include "hotkey/us_english_layout.h"

#include "hotkey/hotkey_text.h"

#include <gtest/gtest.h>

#include <string>

namespace {

TEST(UsEnglishLayout, HotKeyTextsNameTheKeysTheyNameOnWindows) {
    const hotkey::UsEnglishLayout layout;
    const hotkey::LayoutModifierNames names = hotkey::TakeModifierNames(layout);
    EXPECT_EQ(names.shift, "Shift");
    EXPECT_EQ(names.ctrl, "Ctrl");
    EXPECT_EQ(names.alt, "Alt");

    const struct {
        std::string text;
        HotKey value;
    } cases[] = {
        {"Ctrl+Alt+T", 0x4000 + 0x8000 + 0x54},
        {"ctrl+ALT+t", 0x4000 + 0x8000 + 0x54},
        {"Shift+F12", 0x2000 + 0x7B},
        {"Ctrl+F1", 0x4000 + 0x70},
        {"Alt+Page Up", 0x8000 + 0x21},
        {"Alt+page down", 0x8000 + 0x22},
        {"Ctrl+Num 0", 0x4000 + 0x60},
        {"Ctrl+num 9", 0x4000 + 0x69},
        {"Ctrl+Num Del", 0x4000 + 0x6E},
        {"Ctrl+Num *", 0x4000 + 0x6A},
        {"Win+Esc", 0x10000 + 0x1B},
        {"Ctrl+Shift+Enter", 0x4000 + 0x2000 + 0x0D},
        {"Alt+Backspace", 0x8000 + 0x08},
        {"Ctrl+Space", 0x4000 + 0x20},
        {"Ctrl+Insert", 0x4000 + 0x2D},
        {"Ctrl+Alt+Delete", 0x4000 + 0x8000 + 0x2E},
        {"Shift+Home", 0x2000 + 0x24},
        {"Shift+End", 0x2000 + 0x23},
        {"Ctrl+Left", 0x4000 + 0x25},
        {"Ctrl+Down", 0x4000 + 0x28},
        {"Ctrl+Tab", 0x4000 + 0x09},
        {"Ctrl+Pause", 0x4000 + 0x13},
        {"Ctrl+Sys Req", 0x4000 + 0x2C},
        {"Ctrl+Scroll Lock", 0x4000 + 0x91},
        {"Ctrl+Right Shift", 0x4000 + 0xA1},
        {"Ctrl+5", 0x4000 + 0x35},
        {"Ctrl+;", 0x4000 + 0xBA},
        {"Ctrl+[", 0x4000 + 0xDB},
        {"Ctrl+\\", 0x4000 + 0xDC},
        {"Ctrl+`", 0x4000 + 0xC0},
        {"Ctrl+'", 0x4000 + 0xDE},
        // "/" names the numeric pad's divide key first, as on Windows.
        {"Ctrl+/", 0x4000 + 0x6F},
        // X11's and other layouts' names are no key names here.
        {"Ctrl+Return", 0},
        {"Ctrl+Prior", 0},
        {"Ctrl+Escape", 0},
        {"Strg+T", 0},
        {"Ctrl+KP_0", 0},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(hotkey::ParseHotKeyText(c.text, layout, names), c.value)
            << "text \"" << c.text << "\"";
    }
}

TEST(UsEnglishLayout, LetterCaseIsIgnoredByAsciiRulesOnly) {
    const hotkey::UsEnglishLayout layout;
    EXPECT_TRUE(layout.SameWordIgnoringCase("PAGE UP", "page up"));
    EXPECT_TRUE(layout.SameWordIgnoringCase("", ""));
    EXPECT_FALSE(layout.SameWordIgnoringCase("Page Up", "Page Up "));
    EXPECT_FALSE(layout.SameWordIgnoringCase("Page Up", "PageUp"));
    // Bytes beyond ASCII, whatever the locale: Latin-1 and UTF-8 umlauts.
    EXPECT_FALSE(layout.SameWordIgnoringCase("\xC4", "\xE4"));
    EXPECT_FALSE(layout.SameWordIgnoringCase("\xC3\x84", "\xC3\xA4"));
    // Letters are no other punctuation: '@' and '`' lie next to 'A' and 'a'.
    EXPECT_FALSE(layout.SameWordIgnoringCase("@", "`"));
    EXPECT_FALSE(layout.SameWordIgnoringCase("[", "{"));
}

} // namespace
