// Closing the main window and the About box.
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

} // namespace ui
