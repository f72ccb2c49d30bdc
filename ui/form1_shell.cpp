// Closing the main window, the About box and the way back from the tray.
#include "ui/about_text.h"
#include "ui/unit1.h"

namespace ui {

void TForm1::Button2Click(TObject* /*Sender*/) {
    Close();
}

void TForm1::Button7Click(TObject* /*Sender*/) {
    // The result is not looked at: if the box cannot be shown, nothing happens.
    MessageBoxA(handle(), AboutText().c_str(), "Description", MB_ICONINFORMATION);
}

void TForm1::CoolTrayIcon1Click(TObject* /*Sender*/) {
    CoolTrayIcon1.RestoreFromTray();
    Form1->BringToFront();
}

} // namespace ui
