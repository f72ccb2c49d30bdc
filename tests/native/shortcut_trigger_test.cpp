// Hotkeys as the trigger text of desktops' global-shortcut services.
#include <gtest/gtest.h>

#include "hotkey/gtk/keys.h"
#include "hotkey/shortcut_trigger.h"

#include <xkbcommon/xkbcommon.h>

#include <cctype>
#include <string>

namespace {

using hotkey::kAltBit;
using hotkey::kCtrlBit;
using hotkey::kShiftBit;
using hotkey::kWinBit;
using hotkey::ShortcutTriggerOf;

TEST(ShortcutTrigger, NamesTheModifiersAndTheKeysymOfEachKindOfKey) {
    const struct {
        HotKey value;
        const char* trigger;
    } cases[] = {
        {0x41, "a"},
        {0x59 | kCtrlBit | kShiftBit, "CTRL+SHIFT+y"},
        {0x5A | kAltBit, "ALT+z"},
        {0x30 | kCtrlBit, "CTRL+0"},
        {0x39 | kCtrlBit, "CTRL+9"},
        {0x70, "F1"},
        {0x87 | kWinBit, "LOGO+F24"},
        {0x60 | kCtrlBit, "CTRL+KP_0"},
        {0x69, "KP_9"},
        {0x6B | kAltBit, "ALT+KP_Add"},
        {0x6E, "KP_Decimal"},
        {0x21 | kCtrlBit, "CTRL+Prior"},
        {0x22 | kCtrlBit, "CTRL+Next"},
        {0x0D | kCtrlBit | kAltBit, "CTRL+ALT+Return"},
        {0x20 | kWinBit, "LOGO+space"},
        {0x2C, "Print"},
        {0xBA | kCtrlBit, "CTRL+semicolon"},
        {0xBC | kShiftBit, "SHIFT+comma"},
        {0xC0 | kCtrlBit, "CTRL+grave"},
        {0xDB | kAltBit, "ALT+bracketleft"},
        {0xDE, "apostrophe"},
        {0xE2 | kCtrlBit, "CTRL+less"},
        // Every modifier, always in the same order whatever the bits' order.
        {0x54 | kWinBit | kShiftBit | kAltBit | kCtrlBit, "CTRL+ALT+SHIFT+LOGO+t"},
        {0x54 | kWinBit | kCtrlBit, "CTRL+LOGO+t"},
        {0x54 | kShiftBit | kAltBit, "ALT+SHIFT+t"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(ShortcutTriggerOf(c.value), c.trigger) << "hotkey 0x" << std::hex << c.value;
    }
}

TEST(ShortcutTrigger, IsEmptyWithoutAKeyThatHasAKeysym) {
    const HotKey cases[] = {
        0,                                        // no hotkey
        kCtrlBit | kShiftBit,                     // modifiers alone
        kCtrlBit | kAltBit | kShiftBit | kWinBit, // every modifier, no key
        0xFF | kCtrlBit,                          // a code no key gives
        0x07 | kAltBit,                           // a code without a keysym
    };
    for (HotKey value : cases) {
        EXPECT_EQ(ShortcutTriggerOf(value), "") << "hotkey 0x" << std::hex << value;
    }
}

// Desktops read the key's name with xkbcommon: each name must be one it knows
// for the same keysym, and hold letters, digits and underscores only.
TEST(ShortcutTrigger, GivesEveryKeyANameXkbReadsAsTheSameKeysym) {
    int named = 0;
    for (unsigned code = 1; code <= 0xFF; ++code) {
        const std::string trigger = ShortcutTriggerOf(code | kCtrlBit);
        const KeySym keySym = hotkey::x11::KeySymOf(static_cast<std::uint8_t>(code));
        if (keySym == NoSymbol) {
            EXPECT_EQ(trigger, "") << "code 0x" << std::hex << code;
            continue;
        }
        ASSERT_EQ(trigger.rfind("CTRL+", 0), 0u) << trigger;
        const std::string name = trigger.substr(5);
        for (char ch : name) {
            EXPECT_TRUE(std::isalnum(static_cast<unsigned char>(ch)) || ch == '_') << name;
        }
        EXPECT_EQ(xkb_keysym_from_name(name.c_str(), XKB_KEYSYM_NO_FLAGS), keySym) << name;
        ++named;
    }
    // Letters, digits, F1-F24, the numeric pad and the named keys.
    EXPECT_GT(named, 26 + 10 + 24 + 10);
}

} // namespace
