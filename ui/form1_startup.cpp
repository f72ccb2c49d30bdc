// The main window's start-up handler: the hotkey from hotkey.txt.
#include "hotkey/hotkey_file.h"
#include "ui/unit1.h"

namespace ui {

void TForm1::FormCreate(TObject* /*Sender*/) {
    // No file: no hotkey, and nothing to say. A file that cannot be read
    // raises an error, which the standard error box shows.
    const auto line = hotkey::ReadHotKeyFileFirstLine(hotkey::HotKeyFilePath());
    if (!line) {
        return;
    }
    FHotKey = HotKeyManager1.ParseHotKeyText(*line, true);
    if (FHotKey == 0) {
        forms::ShowAnsiMessageBox(handle(), "Wrong HOTKEY defined. \r\nNO hotkey available",
                                  "Description", forms::MessageIcon::Error);
        return;
    }
    // A refused registration leaves the hotkey without effect, silently.
    HotKeyManager1.RegisterGlobalHotKey(FHotKey);
}

} // namespace ui
