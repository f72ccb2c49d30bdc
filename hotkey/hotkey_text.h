// The hotkey's text parsed into its value (pure, over a keyboard layout).
#pragma once

#include "hotkey/hotkey_value.h"
#include "hotkey/keyboard_layout.h"

#include <string_view>

namespace hotkey {

// The hotkey that a text such as "Ctrl+Alt+T" names, or 0 when the text is no
// valid hotkey. Modifier words are "Shift", "Ctrl", "Alt", "Win" and the
// layout's names of the first three; the last token names the key, by its
// character (0-9, A-Z) or by its key name in the layout.
HotKey ParseHotKeyText(std::string_view text, const KeyboardLayout& layout,
                       const LayoutModifierNames& modifierNames);

} // namespace hotkey
