// Windows' virtual-key codes and hotkey modifiers as X11 names them.

// GoogleTest first: X's None macro would break its headers.
#include <gtest/gtest.h>

#include "hotkey/gtk/keys.h"

#include "hotkey/us_english_layout.h"

#include <X11/keysym.h>

namespace {

// Each row pairs a virtual-key code with the KeySym that KeySymOf must give for it. The NoSymbol
// rows are codes that must map to nothing.
TEST(X11Keys, KeySymOfEachKindOfKey) {
    const struct {
        std::uint8_t virtualKey;
        KeySym keySym;
    } cases[] = {
        {0x41, XK_a},
        {0x54, XK_t},
        {0x5A, XK_z},
        {0x30, XK_0},
        {0x39, XK_9},
        {0x70, XK_F1},
        {0x7B, XK_F12},
        {0x7C, XK_F13},
        {0x87, XK_F24},
        {0x21, XK_Prior},
        {0x22, XK_Next},
        {0x60, XK_KP_0},
        {0x69, XK_KP_9},
        {0x6A, XK_KP_Multiply},
        {0x6B, XK_KP_Add},
        {0x6D, XK_KP_Subtract},
        {0x6E, XK_KP_Decimal},
        {0x6F, XK_KP_Divide},
        {0x25, XK_Left},
        {0x26, XK_Up},
        {0x27, XK_Right},
        {0x28, XK_Down},
        {0x2D, XK_Insert},
        {0x2E, XK_Delete},
        {0x24, XK_Home},
        {0x23, XK_End},
        {0x0D, XK_Return},
        {0x20, XK_space},
        {0x09, XK_Tab},
        {0x1B, XK_Escape},
        {0x08, XK_BackSpace},
        {0x13, XK_Pause},
        {0x2C, XK_Print},
        {0xBA, XK_semicolon},
        {0xBB, XK_equal},
        {0xBC, XK_comma},
        {0xBD, XK_minus},
        {0xBE, XK_period},
        {0xBF, XK_slash},
        {0xC0, XK_grave},
        {0xDB, XK_bracketleft},
        {0xDC, XK_backslash},
        {0xDD, XK_bracketright},
        {0xDE, XK_apostrophe},
        {0x10, XK_Shift_L},
        {0xA1, XK_Shift_R},
        {0xA3, XK_Control_R},
        {0x5B, XK_Super_L},
        // Codes without a key of their own, or with one X has no KeySym for
        // in its core set (the browser and media keys).
        {0x00, NoSymbol},
        {0x01, NoSymbol}, // a mouse button
        {0x07, NoSymbol},
        {0x0A, NoSymbol},
        {0x40, NoSymbol},
        {0x5E, NoSymbol},
        {0x88, NoSymbol},
        {0xA6, NoSymbol},
        {0xB3, NoSymbol},
        {0xFF, NoSymbol},
    };
    // EXPECT keeps checking the later rows after a failure, and the streamed code names the
    // failing row. int{} is needed because std::uint8_t would stream as a character, not as hex
    // digits.
    for (const auto& c : cases) {
        EXPECT_EQ(hotkey::x11::KeySymOf(c.virtualKey), c.keySym)
            << "virtual key 0x" << std::hex << int{c.virtualKey};
    }
}

// Codes 8 to 255 are visited. Only codes for which the layout returns a non-empty name are
// checked. Each of them must have a KeySym.
TEST(X11Keys, EveryKeyTheUsEnglishLayoutNamesHasAKeySym) {
    // A hotkey text that names a key must give a key that X can grab.
    const hotkey::UsEnglishLayout layout;
    for (unsigned code = 8; code <= 255; ++code) {
        // code never exceeds 255, so the narrowing cast keeps its value.
        const auto virtualKey = static_cast<std::uint8_t>(code);
        if (!layout.KeyName(virtualKey).empty()) {
            // NoSymbol is cast so that both sides of EXPECT_NE have the KeySym type.
            EXPECT_NE(hotkey::x11::KeySymOf(virtualKey), static_cast<KeySym>(NoSymbol))
                << layout.KeyName(virtualKey) << " (0x" << std::hex << code << ")";
        }
    }
}

// A HotKey carries its modifiers as the bits 0x2000, 0x4000, 0x8000 and 0x10000 above the key in
// the low byte. Each bit alone must give exactly one X mask.
TEST(X11Keys, ModifierMaskAndBackForEverySetOfModifiers) {
    EXPECT_EQ(hotkey::x11::ModifierMaskOf(0x2000 + 0x54), unsigned{ShiftMask});
    EXPECT_EQ(hotkey::x11::ModifierMaskOf(0x4000 + 0x54), unsigned{ControlMask});
    EXPECT_EQ(hotkey::x11::ModifierMaskOf(0x8000 + 0x54), unsigned{Mod1Mask});
    EXPECT_EQ(hotkey::x11::ModifierMaskOf(0x10000 + 0x54), unsigned{Mod4Mask});
    // Key 0xFF with no modifier bits gives an empty mask.
    EXPECT_EQ(hotkey::x11::ModifierMaskOf(0xFF), 0u);
    // set runs through all 16 subsets of the four modifiers. For example, set 5 (bits 1 and 4)
    // gives 0x2000 + 0x8000 = 0xA000. ModifierBitsOf must then turn the mask of 0xA041 back into
    // 0xA000, without the key 0x41.
    for (HotKey set = 0; set < 16; ++set) {
        const HotKey bits = (set & 1 ? 0x2000 : 0) + (set & 2 ? 0x4000 : 0) +
                            (set & 4 ? 0x8000 : 0) + (set & 8 ? 0x10000 : 0);
        const unsigned mask = hotkey::x11::ModifierMaskOf(bits + 0x41);
        EXPECT_EQ(hotkey::x11::ModifierBitsOf(mask), bits) << std::hex << bits;
        // The locks, AltGr (Mod5), Mod3 and the pointer buttons add nothing.
        EXPECT_EQ(hotkey::x11::ModifierBitsOf(mask | LockMask | Mod2Mask | Mod3Mask | Mod5Mask |
                                              Button1Mask | Button5Mask),
                  bits)
            << std::hex << bits;
    }
}

// Two grabs share keycode 28 and differ only in modifiers. The lookup therefore has to compare the
// modifiers exactly, not take the first grab on the keycode. Lock, Mod2 and Mod5 in the state must
// not stop a match.
TEST(X11Keys, KeyPressFindsTheGrabOfItsKeycodeAndExactModifiers) {
    // Each grab holds a keycode, the X modifier mask it was grabbed with, and the HotKey value a
    // matching press reports.
    const std::vector<hotkey::x11::KeyGrab> grabs = {
        {28, ControlMask | Mod1Mask, 0x4000 + 0x8000 + 0x54},
        {28, ControlMask, 0x4000 + 0x54},
        {96, ShiftMask, 0x2000 + 0x7B},
    };
    const struct {
        unsigned keycode;
        unsigned state;
        HotKey value;
    } cases[] = {
        {28, ControlMask | Mod1Mask, 0x4000 + 0x8000 + 0x54},
        {28, ControlMask | Mod1Mask | LockMask, 0x4000 + 0x8000 + 0x54},
        {28, ControlMask | Mod1Mask | Mod2Mask | LockMask, 0x4000 + 0x8000 + 0x54},
        {28, ControlMask, 0x4000 + 0x54},
        {28, ControlMask | Mod2Mask, 0x4000 + 0x54},
        {96, ShiftMask | Mod5Mask, 0x2000 + 0x7B},
        // A modifier more or less, or another key: none.
        {28, ControlMask | Mod1Mask | ShiftMask, 0},
        {28, Mod1Mask, 0},
        {28, 0, 0},
        {28, ControlMask | Mod4Mask, 0},
        {29, ControlMask | Mod1Mask, 0},
        {96, 0, 0},
    };
    // A result of 0 means no grab matched the keycode and modifiers.
    for (const auto& c : cases) {
        EXPECT_EQ(hotkey::x11::HotKeyOfKeyPress(grabs, c.keycode, c.state), c.value)
            << "keycode " << c.keycode << ", state 0x" << std::hex << c.state;
    }
    // With no grabs at all, every press gives 0.
    EXPECT_EQ(hotkey::x11::HotKeyOfKeyPress({}, 28, ControlMask), 0u);
}

} // namespace
