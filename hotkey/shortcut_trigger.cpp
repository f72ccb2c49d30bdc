// A hotkey as the trigger text desktops' global-shortcut services take (pure).
#include "hotkey/shortcut_trigger.h"

#include "hotkey/gtk/keys.h"

#include <X11/Xlib.h>

namespace hotkey {

std::string ShortcutTriggerOf(HotKey value) {
    const KeySym keySym = x11::KeySymOf(VirtualKeyOf(value));
    // Xlib's names are the keysym names XKB uses (its own table, no display).
    const char* keyName = keySym == NoSymbol ? nullptr : XKeysymToString(keySym);
    if (keyName == nullptr) {
        return {};
    }
    std::string trigger;
    if (value & kCtrlBit) {
        trigger += "CTRL+";
    }
    if (value & kAltBit) {
        trigger += "ALT+";
    }
    if (value & kShiftBit) {
        trigger += "SHIFT+";
    }
    if (value & kWinBit) {
        trigger += "LOGO+";
    }
    return trigger + keyName;
}

} // namespace hotkey
