// What the hotkey text parser asks of a keyboard layout.
#include "hotkey/keyboard_layout.h"

namespace hotkey {

LayoutModifierNames TakeModifierNames(const KeyboardLayout& layout) {
    return {layout.KeyName(0x10), layout.KeyName(0x11), layout.KeyName(0x12)};
}

} // namespace hotkey
