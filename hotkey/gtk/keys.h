// A hotkey's key and modifiers as X11 names them (pure: no calls to the X server).
#pragma once

#include "hotkey/hotkey_value.h"

#include <X11/X.h>

#include <cstdint>
#include <vector>

namespace hotkey::x11 {

// The KeySym of the key that a Windows virtual-key code names, or NoSymbol
// for a code without one. The numeric pad's digits give the digit KeySyms
// (XK_KP_0 ...) and its decimal key XK_KP_Decimal: the keyboard map puts them
// on the same key as XK_KP_Insert ... XK_KP_Delete, and a grab of that key
// with and without NumLock covers both. (On Windows those keys give other
// codes while NumLock is off, so there they fire with NumLock on only.)
KeySym KeySymOf(std::uint8_t virtualKey);

// The X modifier mask for a hotkey's modifier bits: Shift is ShiftMask, Ctrl
// ControlMask, Alt Mod1Mask and Win Mod4Mask. The key code bits are ignored.
unsigned ModifierMaskOf(HotKey value);

// The hotkey's modifier bits for the state of a key event. Only Shift,
// Control, Mod1 and Mod4 count: the locks (CapsLock as LockMask, NumLock and
// ScrollLock on the other modifiers), AltGr and the pointer buttons are
// ignored.
HotKey ModifierBitsOf(unsigned state);

// A grabbed key: the keycode and modifier mask of the grab, and the hotkey.
struct KeyGrab {
    unsigned keycode;
    unsigned modifiers;
    HotKey value;
};

// The hotkey that a key press of this keycode and state sets off among the
// grabs, or 0 for none.
HotKey HotKeyOfKeyPress(const std::vector<KeyGrab>& grabs, unsigned keycode, unsigned state);

} // namespace hotkey::x11
