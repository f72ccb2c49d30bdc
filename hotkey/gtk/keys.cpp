// A hotkey's key and modifiers as X11 names them (pure: no calls to the X server).
#include "hotkey/gtk/keys.h"

#include <X11/keysym.h>

namespace hotkey::x11 {
namespace {

struct KeyOfCode {
    std::uint8_t virtualKey;
    KeySym keySym;
};

// Keys with a KeySym that follows no rule. Windows' codes for the keys of the
// US English layout; the OEM codes are its punctuation keys. VK_CLEAR (0x0C)
// is the numeric pad's 5 with NumLock off; VK_SNAPSHOT (0x2C) is Print Screen
// (Sys Req with Alt on both systems).
// clang-format off
constexpr KeyOfCode kKeys[] = {
    {0x08, XK_BackSpace},   {0x09, XK_Tab},          {0x0C, XK_KP_Begin},    {0x0D, XK_Return},
    {0x10, XK_Shift_L},     {0x11, XK_Control_L},    {0x12, XK_Alt_L},       {0x13, XK_Pause},
    {0x14, XK_Caps_Lock},   {0x1B, XK_Escape},       {0x20, XK_space},       {0x21, XK_Prior},
    {0x22, XK_Next},        {0x23, XK_End},          {0x24, XK_Home},        {0x25, XK_Left},
    {0x26, XK_Up},          {0x27, XK_Right},        {0x28, XK_Down},        {0x29, XK_Select},
    {0x2B, XK_Execute},     {0x2C, XK_Print},        {0x2D, XK_Insert},      {0x2E, XK_Delete},
    {0x2F, XK_Help},        {0x5B, XK_Super_L},      {0x5C, XK_Super_R},     {0x5D, XK_Menu},
    {0x6A, XK_KP_Multiply}, {0x6B, XK_KP_Add},       {0x6C, XK_KP_Separator},
    {0x6D, XK_KP_Subtract}, {0x6E, XK_KP_Decimal},   {0x6F, XK_KP_Divide},
    {0x90, XK_Num_Lock},    {0x91, XK_Scroll_Lock},  {0xA0, XK_Shift_L},     {0xA1, XK_Shift_R},
    {0xA2, XK_Control_L},   {0xA3, XK_Control_R},    {0xA4, XK_Alt_L},       {0xA5, XK_Alt_R},
    {0xBA, XK_semicolon},   {0xBB, XK_equal},        {0xBC, XK_comma},       {0xBD, XK_minus},
    {0xBE, XK_period},      {0xBF, XK_slash},        {0xC0, XK_grave},       {0xDB, XK_bracketleft},
    {0xDC, XK_backslash},   {0xDD, XK_bracketright}, {0xDE, XK_apostrophe},  {0xE2, XK_less},
};
// clang-format on

constexpr unsigned kHotKeyModifierMask = ShiftMask | ControlMask | Mod1Mask | Mod4Mask;

} // namespace

KeySym KeySymOf(std::uint8_t virtualKey) {
    if (virtualKey >= 0x30 && virtualKey <= 0x39) { // 0 to 9
        return XK_0 + (virtualKey - 0x30u);
    }
    if (virtualKey >= 0x41 && virtualKey <= 0x5A) { // A to Z: the unshifted letter
        return XK_a + (virtualKey - 0x41u);
    }
    if (virtualKey >= 0x60 && virtualKey <= 0x69) { // the numeric pad's digits
        return XK_KP_0 + (virtualKey - 0x60u);
    }
    if (virtualKey >= 0x70 && virtualKey <= 0x87) { // F1 to F24
        return XK_F1 + (virtualKey - 0x70u);
    }
    for (const KeyOfCode& key : kKeys) {
        if (key.virtualKey == virtualKey) {
            return key.keySym;
        }
    }
    return NoSymbol;
}

unsigned ModifierMaskOf(HotKey value) {
    unsigned mask = 0;
    if (value & kShiftBit) {
        mask |= ShiftMask;
    }
    if (value & kCtrlBit) {
        mask |= ControlMask;
    }
    if (value & kAltBit) {
        mask |= Mod1Mask;
    }
    if (value & kWinBit) {
        mask |= Mod4Mask;
    }
    return mask;
}

HotKey ModifierBitsOf(unsigned state) {
    HotKey bits = 0;
    if (state & ShiftMask) {
        bits |= kShiftBit;
    }
    if (state & ControlMask) {
        bits |= kCtrlBit;
    }
    if (state & Mod1Mask) {
        bits |= kAltBit;
    }
    if (state & Mod4Mask) {
        bits |= kWinBit;
    }
    return bits;
}

HotKey HotKeyOfKeyPress(const std::vector<KeyGrab>& grabs, unsigned keycode, unsigned state) {
    const unsigned modifiers = state & kHotKeyModifierMask;
    for (const KeyGrab& grab : grabs) {
        if (grab.keycode == keycode && grab.modifiers == modifiers) {
            return grab.value;
        }
    }
    return 0;
}

} // namespace hotkey::x11
