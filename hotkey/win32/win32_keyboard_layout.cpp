// The system's keyboard layout for the hotkey text parser.
#include "hotkey/win32/win32_keyboard_layout.h"

#include <windows.h>

namespace hotkey {
namespace {

// Page Up to the arrow keys, Insert and Delete: their scan codes are the
// numeric pad's, told apart by the extended-key flag.
bool IsExtendedKey(std::uint8_t virtualKey) {
    return (virtualKey >= 0x21 && virtualKey <= 0x28) || virtualKey == 0x2D || virtualKey == 0x2E;
}

} // namespace

std::string Win32KeyboardLayout::KeyName(std::uint8_t virtualKey) const {
    const UINT scanCode = MapVirtualKeyA(virtualKey, MAPVK_VK_TO_VSC);
    const bool extended = IsExtendedKey(virtualKey);
    if (scanCode == 0 && !extended) {
        return {};
    }
    LONG keyParam = static_cast<LONG>(scanCode << 16);
    if (extended) {
        keyParam |= 1L << 24;
    }
    char name[256];
    const int length = GetKeyNameTextA(keyParam, name, sizeof name);
    if (length <= 0) {
        return {};
    }
    return std::string(name, static_cast<std::size_t>(length));
}

bool Win32KeyboardLayout::SameWordIgnoringCase(std::string_view a, std::string_view b) const {
    // The words hold no NUL (the hotkey text is cut at its first one): their
    // lengths say the same as terminators would.
    return CompareStringA(LOCALE_USER_DEFAULT, NORM_IGNORECASE, a.data(),
                          static_cast<int>(a.size()), b.data(),
                          static_cast<int>(b.size())) == CSTR_EQUAL;
}

} // namespace hotkey
