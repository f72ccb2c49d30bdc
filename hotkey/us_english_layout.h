// Windows' key names of the US English layout, for systems that name keys otherwise.
#pragma once

#include "hotkey/keyboard_layout.h"

#include <cstdint>
#include <string>
#include <string_view>

namespace hotkey {

// The names Windows gives the keys of its US English layout ("Ctrl", "Page Up",
// "Num 0", "F12", ...), with letter case ignored by ASCII rules: the same
// hotkey file then names the same keys on every system.
class UsEnglishLayout final : public KeyboardLayout {
  public:
    std::string KeyName(std::uint8_t virtualKey) const override;
    bool SameWordIgnoringCase(std::string_view a, std::string_view b) const override;
};

// True when the two words are equal with A-Z and a-z taken as the same
// letters; every other byte must match exactly.
bool SameWordIgnoringAsciiCase(std::string_view a, std::string_view b);

} // namespace hotkey
