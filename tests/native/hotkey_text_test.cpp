#include "hotkey/hotkey_text.h"

#include "tests/fixtures/fixture_layouts.h"

#include <gtest/gtest.h>

#include <string>

namespace {

struct Case {
    std::string text;
    HotKey value;
};

void ExpectParses(const fixtures::TableLayout& layout, const std::vector<Case>& cases) {
    const hotkey::LayoutModifierNames names = hotkey::TakeModifierNames(layout);
    for (const auto& c : cases) {
        EXPECT_EQ(hotkey::ParseHotKeyText(c.text, layout, names), c.value)
            << "text \"" << c.text << "\"";
    }
}

TEST(HotKeyText, UsEnglishLayout) {
    using namespace std::string_literals;
    ExpectParses(fixtures::TableLayout(fixtures::UsEnglishKeyNames()),
                 {
                     {"Ctrl+Alt+T", 0x4000 + 0x8000 + 0x54},
                     {"ctrl + alt + t", 0x4000 + 0x8000 + 0x54},
                     {"Shift+Win+5", 0x2000 + 0x10000 + 0x35},
                     {"Ctrl+x", 0x4000 + 0x58},
                     {"Ctrl+X", 0x4000 + 0x58},
                     {"T", 0x54},
                     {"a", 0x41},
                     {"Ctrl+0", 0x4000 + 0x30},
                     {"CTRL+ALT+SHIFT+WIN+F12", 0x4000 + 0x8000 + 0x2000 + 0x10000 + 0x7B},
                     {"Ctrl+Alt+F12", 0x4000 + 0x8000 + 0x7B},
                     {"Ctrl+Enter", 0x4000 + 0x0D},
                     {"Ctrl+Backspace", 0x4000 + 0x08}, // the lowest code searched by name
                     {"Space", 0x20},
                     {"Ctrl+Alt+Delete", 0x4000 + 0x8000 + 0x2E},
                     {"Win+Esc", 0x10000 + 0x1B},
                     // Key names with a blank, in any letter case.
                     {"Alt+Page Up", 0x8000 + 0x21},
                     {"Alt+page up", 0x8000 + 0x21},
                     {"Ctrl+NUM 0", 0x4000 + 0x60},
                     {"Alt+Page  Up", 0},
                     // Other single characters are looked up by name; several
                     // codes share "/" and "Pause": the lowest wins.
                     {"Ctrl+,", 0x4000 + 0xBC},
                     {"Ctrl+/", 0x4000 + 0x6F},
                     {"Ctrl+pause", 0x4000 + 0x13},
                     {"Shift+shift", 0x2000 + 0x10},
                     // Empty pieces are dropped; repeated modifiers count once.
                     {"Ctrl++T", 0x4000 + 0x54},
                     {"+Ctrl+T", 0x4000 + 0x54},
                     {"Ctrl+T+", 0x4000 + 0x54},
                     {"Ctrl+ +T", 0x4000 + 0x54},
                     {"Ctrl+Ctrl+T", 0x4000 + 0x54},
                     {"Shift+Shift+shift+SHIFT+A", 0x2000 + 0x41},
                     // Control characters are trimmed from both ends of a token.
                     {"\tCtrl\t+\r\nT\x01", 0x4000 + 0x54},
                     {"  Ctrl  +  Alt  +  Page Up  ", 0x4000 + 0x8000 + 0x21},
                     // A modifier word as the key, written exactly so, is refused;
                     // in other letter case it is the modifier key's own name.
                     {"Ctrl+Shift", 0},
                     {"Ctrl+Alt", 0},
                     {"Alt+Win", 0},
                     {"Ctrl", 0},
                     {"Ctrl+ctrl", 0x4000 + 0x11},
                     {"Ctrl+SHIFT", 0x4000 + 0x10},
                     {"Alt+win", 0}, // no key is named Win
                     // Invalid texts.
                     {"T+Ctrl", 0},
                     {"Ctrl+T+Alt", 0},
                     {"Ctrl+12", 0},
                     {"Ctrl+Foo", 0},
                     {"Ct rl+T", 0},
                     {"", 0},
                     {"   ", 0},
                     {"+", 0},
                     {"++ +", 0},
                     {"Ctrl+ ", 0},
                     {"Ctrl+\x7F", 0},
                     {"Ctrl\xA0+T", 0}, // only 0x00 to 0x20 are trimmed
                     // A byte-order mark stays part of the first token.
                     {"\xEF\xBB\xBF"
                      "Ctrl+T",
                      0},
                     {"\xEF\xBB\xBFT", 0},
                     // The text ends at its first NUL.
                     {"Ctrl+T\0Alt"s, 0x4000 + 0x54},
                     {"Ctrl+T+\0+Alt+Q"s, 0x4000 + 0x54},
                     {"\0Ctrl+T"s, 0},
                 });
}

TEST(HotKeyText, QuotedStretchesKeepTheirMarksAndPlusSigns) {
    ExpectParses(fixtures::TableLayout(fixtures::UsEnglishKeyNames()),
                 {
                     {"Ctrl+'+'", 0},
                     {"Ctrl+\"+\"", 0},
                     {"Ctrl+\"Page Up\"", 0},
                     {"Ctrl+\"+\"+T", 0},
                     // A mark without its partner runs to the end of the text.
                     {"'Ctrl+T", 0},
                     {"Ctrl+'", 0x4000 + 0xDE},
                     {"Ctrl+\"T+Alt\"", 0},
                     // Only the same kind of mark closes a stretch.
                     {"Ctrl+\"'+\"", 0},
                     {"Ctrl+'a'+'b", 0},
                     // The stretch runs on over the "+" to the end of the text;
                     // split there, the text would name the quote key.
                     {"'+", 0},
                     {"Ctrl+'+", 0},
                 });
}

TEST(HotKeyText, QuotedStretchNamesAKeyWhoseNameHoldsMarksAndAPlusSign) {
    // A layout that names a key with quote marks around a plus sign: only a
    // quoted stretch keeps that name whole.
    auto names = fixtures::UsEnglishKeyNames();
    names[0xBB] = "'+'";
    ExpectParses(fixtures::TableLayout(names), {
                                                   {"Ctrl+'+'", 0x4000 + 0xBB},
                                                   {"'+'", 0xBB},
                                               });
}

TEST(HotKeyText, TokenEmptyAfterTrimmingIsLookedUpByName) {
    // A tab survives the blank skipping, so the piece is a token; trimmed it
    // is empty and matches the lowest code without a name (0x0A here).
    ExpectParses(fixtures::TableLayout(fixtures::UsEnglishKeyNames()),
                 {
                     {"Ctrl+\t", 0x4000 + 0x0A},
                     {"\t", 0x0A},
                     {"\t+T", 0}, // an empty word is no modifier while the layout names them
                 });
}

TEST(HotKeyText, LayoutWordsForTheModifiers) {
    ExpectParses(fixtures::TableLayout(fixtures::GermanKeyNames()),
                 {
                     {"Strg+Alt+Entf", 0x4000 + 0x8000 + 0x2E},
                     {"strg+umschalt+T", 0x4000 + 0x2000 + 0x54},
                     {"Ctrl+Shift+T", 0x4000 + 0x2000 + 0x54},
                     {"Ctrl+Strg+T", 0x4000 + 0x54},
                     {"Umschalt+Shift+Win+1", 0x2000 + 0x10000 + 0x31},
                     {"Strg+Eingabe", 0x4000 + 0x0D},
                     {"Alt+bild-auf", 0x8000 + 0x21},
                     {"Strg+Umschalt rechts", 0x4000 + 0xA1},
                     // English key names other than the modifier words are the layout's.
                     {"Ctrl+Enter", 0},
                     // The layout's words are refused as the key when written exactly so.
                     {"Strg+Strg", 0},
                     {"Strg+Umschalt", 0},
                     {"Ctrl+Shift", 0},
                     {"Ctrl+strg", 0x4000 + 0x11},
                     {"Ctrl+umschalt", 0x4000 + 0x10},
                     {"Ctrl+shift", 0}, // this layout has no key named Shift
                 });
}

TEST(HotKeyText, LayoutThatNamesNoModifierKey) {
    // Without names for 0x10 to 0x12 the layout's words are empty, and an
    // empty token then equals them.
    auto names = fixtures::UsEnglishKeyNames();
    names.erase(0x10);
    names.erase(0x11);
    names.erase(0x12);
    ExpectParses(fixtures::TableLayout(names), {
                                                   {"Ctrl+Alt+T", 0x4000 + 0x8000 + 0x54},
                                                   {"\t+T", 0x2000 + 0x54},
                                                   {"Ctrl+\t", 0},
                                                   {"Ctrl+shift", 0x4000 + 0xA0},
                                               });
}

} // namespace
