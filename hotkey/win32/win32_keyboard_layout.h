// The system's keyboard layout for the hotkey text parser.
#pragma once

#include "hotkey/keyboard_layout.h"

namespace hotkey {

// The keyboard layout active for the calling thread, asked through the
// system: MapVirtualKeyA and GetKeyNameTextA for key names, CompareStringA in
// the user's locale for words.
class Win32KeyboardLayout final : public KeyboardLayout {
  public:
    std::string KeyName(std::uint8_t virtualKey) const override;
    bool SameWordIgnoringCase(std::string_view a, std::string_view b) const override;
};

} // namespace hotkey
