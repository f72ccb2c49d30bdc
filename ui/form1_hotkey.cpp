// The hotkey: copy the selection of the program with the focus, look it up
// and come back to the front.
#include "forms/clipboard.h"
#include "forms/clipboard_listener.h"
#include "forms/copy_keystroke.h"
#include "ui/unit1.h"

namespace ui {
namespace {

// The hotkey message comes while the user still holds its modifiers; a Ctrl+C
// sent then would reach the target as, say, Ctrl+Alt+C and copy nothing.
constexpr std::uint32_t kModifiersReleaseBoundMs = 1000;
// How long the program with the focus gets to carry the copy out; after that
// the clipboard is read as it is.
constexpr std::uint32_t kCopyBoundMs = 500;
// The program that copied may still hold the clipboard open for a moment
// after its change shows (Wine's own clipboard manager too, while it hands
// the new content on); only a clipboard held longer counts as held.
constexpr std::uint32_t kOpenRetryMs = 100;

} // namespace

void TForm1::HotKeyManager1HotKeyPressed(HotKey HotKey, std::uint16_t /*Index*/) {
    if (HotKey != FHotKey) {
        return;
    }
    if (!clipboardListener_) {
        clipboardListener_.emplace(); // listening before the copy is asked for
    }
    forms::WaitForModifierKeysUp(kModifiersReleaseBoundMs);
    const DWORD clipboardBefore = GetClipboardSequenceNumber();
    forms::SendCopyKeystroke();
    // Our own messages keep flowing meanwhile: when one of our controls has
    // the focus, it is the one that copies.
    clipboardListener_->WaitForChange(clipboardBefore, kCopyBoundMs,
                                      [this] { return application().ProcessMessages(); });
    Editbox1.SetText(forms::ReadClipboardText(application().MainWindow(), kOpenRetryMs));
    Button1Click(this);
    CoolTrayIcon1.RestoreFromTray();
    Form1->BringToFront();
}

} // namespace ui
