// When a click on the tray icon counts.
#include "forms/tray_click_rule.h"

namespace forms {

// A LeftDown followed by a LeftUp gives true; a LeftUp with no LeftDown before it gives false.
bool TrayClickRule::Feed(TrayMouseEvent event) {
    switch (event) {
    case TrayMouseEvent::LeftDown:
        pressed_ = true;
        return false;
    case TrayMouseEvent::LeftUp: {
        const bool click = pressed_;
        pressed_ = false;
        return click;
    }
    // Keyboard selection leaves pressed_ unchanged, so a pending mouse press still counts later.
    case TrayMouseEvent::KeySelect:
        return true;
    case TrayMouseEvent::LeftDoubleClick:
    case TrayMouseEvent::Other:
        return false;
    }
    return false;
}

} // namespace forms
