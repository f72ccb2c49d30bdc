// The main window's start-up handler.
#include "ui/unit1.h"

namespace ui {

void TForm1::FormCreate(TObject* /*Sender*/) {
    // The hotkey's start-up steps come with the hotkey module.
}

} // namespace ui
