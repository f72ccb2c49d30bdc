// What the hotkey text parser asks of a keyboard layout.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace hotkey {

// What the hotkey text needs from the keyboard layout: the name of a key and
// the word comparison of the user's locale. Texts are 8-bit ANSI.
class KeyboardLayout {
  public:
    virtual ~KeyboardLayout() = default;

    // The name that the system shows for the key of a virtual-key code, or
    // the empty string when the key has none.
    virtual std::string KeyName(std::uint8_t virtualKey) const = 0;

    // True when the two words are equal, letter case ignored by the rules of
    // the user's locale.
    virtual bool SameWordIgnoringCase(std::string_view a, std::string_view b) const = 0;
};

// The layout's names of the Shift, Ctrl and Alt keys (virtual-key codes
// 0x10, 0x11, 0x12): extra words for the three modifiers.
struct LayoutModifierNames {
    std::string shift;
    std::string ctrl;
    std::string alt;
};

LayoutModifierNames TakeModifierNames(const KeyboardLayout& layout);

} // namespace hotkey
