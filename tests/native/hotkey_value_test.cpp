/*
 * Tests the split of a HotKey value into its virtual-key byte and the system's modifier flags, and
 * the rebuilding of a value from them. The bits 0x2000, 0x4000, 0x8000 and 0x10000 (Shift, Ctrl,
 * Alt and Win in the hotkey text tests) map to flags 4, 2, 1 and 8, and every other bit is
 * dropped.
 */
#include "hotkey/hotkey_value.h"

#include <gtest/gtest.h>

namespace {

TEST(HotKeyValue, SystemFlagsOfEachModifier) {
    struct Case {
        HotKey value;
        std::uint8_t virtualKey;
        std::uint32_t flags;
    } cases[] = {
        {0x54, 0x54, 0},
        {0x2000 + 0x54, 0x54, 4},
        {0x4000 + 0x54, 0x54, 2},
        {0x8000 + 0x54, 0x54, 1},
        {0x10000 + 0x54, 0x54, 8},
        {0x4000 + 0x8000 + 0x7B, 0x7B, 2 | 1},
        {0x2000 + 0x4000 + 0x8000 + 0x10000 + 0xFF, 0xFF, 15},
        // Other bits are ignored.
        {0x1000 + 0x0100 + 0x20000 + 0x80000000u + 0x54, 0x54, 0},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(hotkey::VirtualKeyOf(c.value), c.virtualKey) << std::hex << c.value;
        EXPECT_EQ(hotkey::ModifierFlagsOf(c.value), c.flags) << std::hex << c.value;
    }
}

TEST(HotKeyValue, RebuiltFromTheSystemsMessageForEveryModifierSet) {
    // Each of the 16 subsets of the four modifiers, on key 0x41, must survive the round trip
    // through the system's key and flags.
    for (HotKey modifiers = 0; modifiers < 16; ++modifiers) {
        const HotKey value = 0x41 + (modifiers & 1 ? 0x2000 : 0) + (modifiers & 2 ? 0x4000 : 0) +
                             (modifiers & 4 ? 0x8000 : 0) + (modifiers & 8 ? 0x10000 : 0);
        EXPECT_EQ(
            hotkey::HotKeyFromSystem(hotkey::VirtualKeyOf(value),
                                     static_cast<std::uint16_t>(hotkey::ModifierFlagsOf(value))),
            value)
            << std::hex << value;
    }
    // Flags beyond the four modifiers (such as MOD_NOREPEAT, 0x4000) add nothing.
    EXPECT_EQ(hotkey::HotKeyFromSystem(0x54, 0x4000 | 2), 0x4000u + 0x54);
}

} // namespace
