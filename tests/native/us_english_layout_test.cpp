// Windows' US English key names, read through the hotkey text parser.
#include "hotkey/us_english_layout.h"

#include "hotkey/hotkey_text.h"

#include <gtest/gtest.h>

#include <cctype>
#include <cstdint>
#include <string>

namespace {

// Every key the layout names, with the name Windows' US English layout gives
// it; every other code has no name.
struct NamedCode {
    // The virtual-key code; the first test walks 0x00 to 0xFF against this table.
    unsigned code;
    // The name KeyName must give; several codes share one, e.g. 0x10 and 0xA0 are both "Shift".
    const char* name;
};
// clang-format off
constexpr NamedCode kEveryName[] = {
    {0x08, "Backspace"}, {0x09, "Tab"}, {0x0D, "Enter"}, {0x10, "Shift"}, {0x11, "Ctrl"},
    {0x12, "Alt"}, {0x13, "Pause"}, {0x14, "Caps Lock"}, {0x1B, "Esc"}, {0x20, "Space"},
    {0x21, "Page Up"}, {0x22, "Page Down"}, {0x23, "End"}, {0x24, "Home"}, {0x25, "Left"},
    {0x26, "Up"}, {0x27, "Right"}, {0x28, "Down"}, {0x2C, "Sys Req"}, {0x2D, "Insert"},
    {0x2E, "Delete"},
    {0x30, "0"}, {0x31, "1"}, {0x32, "2"}, {0x33, "3"}, {0x34, "4"},
    {0x35, "5"}, {0x36, "6"}, {0x37, "7"}, {0x38, "8"}, {0x39, "9"},
    {0x41, "A"}, {0x42, "B"}, {0x43, "C"}, {0x44, "D"}, {0x45, "E"}, {0x46, "F"}, {0x47, "G"},
    {0x48, "H"}, {0x49, "I"}, {0x4A, "J"}, {0x4B, "K"}, {0x4C, "L"}, {0x4D, "M"}, {0x4E, "N"},
    {0x4F, "O"}, {0x50, "P"}, {0x51, "Q"}, {0x52, "R"}, {0x53, "S"}, {0x54, "T"}, {0x55, "U"},
    {0x56, "V"}, {0x57, "W"}, {0x58, "X"}, {0x59, "Y"}, {0x5A, "Z"},
    {0x60, "Num 0"}, {0x61, "Num 1"}, {0x62, "Num 2"}, {0x63, "Num 3"}, {0x64, "Num 4"},
    {0x65, "Num 5"}, {0x66, "Num 6"}, {0x67, "Num 7"}, {0x68, "Num 8"}, {0x69, "Num 9"},
    {0x6A, "Num *"}, {0x6B, "Num +"}, {0x6D, "Num -"}, {0x6E, "Num Del"}, {0x6F, "/"},
    {0x70, "F1"}, {0x71, "F2"}, {0x72, "F3"}, {0x73, "F4"}, {0x74, "F5"}, {0x75, "F6"},
    {0x76, "F7"}, {0x77, "F8"}, {0x78, "F9"}, {0x79, "F10"}, {0x7A, "F11"}, {0x7B, "F12"},
    {0x90, "Pause"}, {0x91, "Scroll Lock"},
    {0xA0, "Shift"}, {0xA1, "Right Shift"}, {0xA2, "Ctrl"}, {0xA3, "Ctrl"}, {0xA4, "Alt"},
    {0xA5, "Alt"},
    {0xBA, ";"}, {0xBB, "="}, {0xBC, ","}, {0xBD, "-"}, {0xBE, "."}, {0xBF, "/"}, {0xC0, "`"},
    {0xDB, "["}, {0xDC, "\\"}, {0xDD, "]"}, {0xDE, "'"},
};
// clang-format on

const char* ExpectedName(unsigned code) {
    // Linear search returning the name of the first entry with this code.
    for (const NamedCode& key : kEveryName) {
        if (key.code == code) {
            return key.name;
        }
    }
    // Codes missing from the table must get an empty name from KeyName.
    return "";
}

// Walking all 256 codes catches a name given to an unlisted code as well as a missing or wrong
// one.
TEST(UsEnglishLayout, EveryCodeHasItsWindowsNameAndNoOtherCodeHasOne) {
    const hotkey::UsEnglishLayout layout;
    for (unsigned code = 0; code <= 0xFF; ++code) {
        // The cast loses nothing since code stops at 0xFF; the message prints the failing code in
        // hex.
        EXPECT_EQ(layout.KeyName(static_cast<std::uint8_t>(code)), ExpectedName(code))
            << "code 0x" << std::hex << code;
    }
}

TEST(UsEnglishLayout, EveryNameInAHotKeyTextNamesItsKey) {
    // A name several codes share names the lowest of them (Windows' own
    // answer for "/", "Pause" and the modifiers' keys). A modifier's name
    // written as Windows writes it is a modifier, no key; "Num +" cannot be
    // written at all, as "+" separates the words.
    const hotkey::UsEnglishLayout layout;
    // The layout's own words for the modifiers, which the parser uses to tell a modifier word from
    // a key name.
    const hotkey::LayoutModifierNames names = hotkey::TakeModifierNames(layout);
    for (const NamedCode& key : kEveryName) {
        const std::string name = key.name;
        // Finds the lowest code with the same name: 0x13 rather than 0x90 for "Pause", 0x6F rather
        // than 0xBF for "/"; this is the code the parser must return.
        unsigned first = key.code;
        for (const NamedCode& other : kEveryName) {
            if (other.name == name && other.code < first) {
                first = other.code;
            }
        }
        // A modifier's word after "Ctrl+" leaves the text with no key, so it must parse as 0.
        const bool modifier = name == "Shift" || name == "Ctrl" || name == "Alt";
        // Only "Num +" contains '+'; "Ctrl+Num +" splits into words that name no key, so it must
        // parse as 0.
        const bool unwritable = name.find('+') != std::string::npos;
        // Ctrl adds 0x4000 to the key's code, e.g. "Ctrl+Pause" is 0x4000 + 0x13.
        EXPECT_EQ(hotkey::ParseHotKeyText("Ctrl+" + name, layout, names),
                  modifier || unwritable ? 0u : 0x4000u + first)
            << "text \"Ctrl+" << name << "\"";
        // Converts through unsigned char because passing a negative char to tolower is undefined;
        // every name in the table is ASCII.
        std::string lower = name;
        for (char& c : lower) {
            c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
        }
        // Skipped where the mixed-case text already expects 0.
        if (!modifier && !unwritable) {
            EXPECT_EQ(hotkey::ParseHotKeyText("Ctrl+" + lower, layout, names), 0x4000u + first)
                << "text \"Ctrl+" << lower << "\"";
        }
    }
}

// Hand-picked texts, mixed case, multi-word names and punctuation keys, with their exact hotkey
// values, plus names from other systems that must be rejected.
TEST(UsEnglishLayout, HotKeyTextsNameTheKeysTheyNameOnWindows) {
    const hotkey::UsEnglishLayout layout;
    const hotkey::LayoutModifierNames names = hotkey::TakeModifierNames(layout);
    // Every text below spells the modifiers with these words.
    EXPECT_EQ(names.shift, "Shift");
    EXPECT_EQ(names.ctrl, "Ctrl");
    EXPECT_EQ(names.alt, "Alt");

    // Modifier bits add to the key's code: Shift 0x2000, Ctrl 0x4000, Alt 0x8000, Win 0x10000;
    // "Ctrl+Alt+T" is 0x4000 + 0x8000 + 0x54.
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
    // A text naming no key of this layout, like the last five, must parse as 0.
    for (const auto& c : cases) {
        EXPECT_EQ(hotkey::ParseHotKeyText(c.text, layout, names), c.value)
            << "text \"" << c.text << "\"";
    }
}

// SameWordIgnoringCase must fold only ASCII letters and must otherwise compare byte for byte,
// spaces included.
TEST(UsEnglishLayout, LetterCaseIsIgnoredByAsciiRulesOnly) {
    const hotkey::UsEnglishLayout layout;
    // Case differs but the words match; the next checks show empty strings match and a stray or
    // missing space does not.
    EXPECT_TRUE(layout.SameWordIgnoringCase("PAGE UP", "page up"));
    EXPECT_TRUE(layout.SameWordIgnoringCase("", ""));
    EXPECT_FALSE(layout.SameWordIgnoringCase("Page Up", "Page Up "));
    EXPECT_FALSE(layout.SameWordIgnoringCase("Page Up", "PageUp"));
    // Bytes beyond ASCII, whatever the locale: Latin-1 and UTF-8 umlauts.
    EXPECT_FALSE(layout.SameWordIgnoringCase("\xC4", "\xE4"));
    // Case folding stays within ASCII letters, so these non-ASCII pairs, which a locale could
    // treat as cases of one letter, do not match.
    EXPECT_FALSE(layout.SameWordIgnoringCase("\xC3\x84", "\xC3\xA4"));
    // Letters are no other punctuation: '@' and '`' lie next to 'A' and 'a'.
    EXPECT_FALSE(layout.SameWordIgnoringCase("@", "`"));
    // '[' and '{', like '@' and '`', differ by the same 0x20 as 'A' and 'a', so the fold must be
    // limited to letters.
    EXPECT_FALSE(layout.SameWordIgnoringCase("[", "{"));
}

} // namespace
