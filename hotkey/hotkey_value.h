// A hotkey as one number, and its parts as the system names them.
#pragma once

#include <cstdint>

// A hotkey as one number: the key's virtual-key code in bits 0 to 7 plus one
// bit for each modifier. 0 means "no hotkey".
using HotKey = std::uint32_t;

namespace hotkey {

constexpr HotKey kShiftBit = 0x2000;
constexpr HotKey kCtrlBit = 0x4000;
constexpr HotKey kAltBit = 0x8000;
constexpr HotKey kWinBit = 0x10000;
constexpr HotKey kKeyCodeMask = 0xFF;

// The system's modifier flags of RegisterHotKey and WM_HOTKEY.
constexpr std::uint32_t kModAlt = 1;
constexpr std::uint32_t kModControl = 2;
constexpr std::uint32_t kModShift = 4;
constexpr std::uint32_t kModWin = 8;

// The virtual-key code of a hotkey (bits 0 to 7).
constexpr std::uint8_t VirtualKeyOf(HotKey value) {
    return static_cast<std::uint8_t>(value & kKeyCodeMask);
}

// The system's modifier flags for a hotkey's modifier bits; other bits are
// ignored.
constexpr std::uint32_t ModifierFlagsOf(HotKey value) {
    std::uint32_t flags = 0;
    if (value & kAltBit) {
        flags |= kModAlt;
    }
    if (value & kCtrlBit) {
        flags |= kModControl;
    }
    if (value & kShiftBit) {
        flags |= kModShift;
    }
    if (value & kWinBit) {
        flags |= kModWin;
    }
    return flags;
}

// The hotkey that a WM_HOTKEY message names: the virtual-key code (the high
// word of lParam) plus the bits of the modifier flags (its low word).
constexpr HotKey HotKeyFromSystem(std::uint16_t virtualKey, std::uint16_t modifierFlags) {
    HotKey value = virtualKey;
    if (modifierFlags & kModShift) {
        value += kShiftBit;
    }
    if (modifierFlags & kModControl) {
        value += kCtrlBit;
    }
    if (modifierFlags & kModAlt) {
        value += kAltBit;
    }
    if (modifierFlags & kModWin) {
        value += kWinBit;
    }
    return value;
}

} // namespace hotkey
