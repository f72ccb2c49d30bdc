// The hotkey: take the selection of the program with the focus, look it up
// and come back to the front.
#include "ui/unit1.h"

namespace ui {

void TForm1::HotKeyManager1HotKeyPressed(HotKey HotKey, std::uint16_t /*Index*/) {
    if (HotKey != FHotKey) {
        return;
    }
    Editbox1.SetText(selection_.Take(application()));
    Button1Click(this);
    CoolTrayIcon1.RestoreFromTray();
    Form1->BringToFront();
}

} // namespace ui
