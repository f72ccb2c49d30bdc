// The selection of the program with the focus, taken by the copy keystroke.
#include "forms/win32/foreground_selection.h"

#include "forms/win32/application.h"
#include "forms/win32/clipboard.h"
#include "forms/win32/copy_keystroke.h"

#include <windows.h>

namespace forms {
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

std::wstring ForegroundSelection::Take(Application& application) {
    if (!listener_) {
        listener_.emplace(); // listening before the copy is asked for
    }
    WaitForModifierKeysUp(kModifiersReleaseBoundMs);
    const DWORD clipboardBefore = GetClipboardSequenceNumber();
    SendCopyKeystroke();
    listener_->WaitForChange(clipboardBefore, kCopyBoundMs,
                             [&application] { return application.ProcessMessages(); });
    return ReadClipboardText(application.MainWindow(), kOpenRetryMs);
}

} // namespace forms
