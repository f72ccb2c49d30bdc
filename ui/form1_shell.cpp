// Closing the main window, the About box and the way back from the tray.
#include "ui/about_text.h"
#include "ui/unit1.h"

namespace ui {

void TForm1::Button2Click(TObject* /*Sender*/) {
    Close();
}

void TForm1::Button7Click(TObject* /*Sender*/) {
    forms::ShowAnsiMessageBox(handle(), AboutText(), "Description",
                              forms::MessageIcon::Information);
}

void TForm1::CoolTrayIcon1Click(TObject* /*Sender*/) {
    CoolTrayIcon1.RestoreFromTray();
    Form1->BringToFront();
}

} // namespace ui
