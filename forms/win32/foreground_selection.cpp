// The selection of the program with the focus, taken by the copy keystroke.
#include "forms/foreground_selection.h"

#include "forms/win32/clipboard.h"
#include "forms/win32/clipboard_listener.h"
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

// Wakes the wait as soon as the clipboard changes.
struct ForegroundSelection::Native {
    ClipboardListener listener;
};

ForegroundSelection::ForegroundSelection() = default;

ForegroundSelection::~ForegroundSelection() = default;

// Once the user has let go of the hotkey's modifiers, sends Ctrl+C, waits a
// bounded time for the clipboard to change, and reads the clipboard's text as
// it then is (the earlier content when nothing was copied).
std::wstring ForegroundSelection::Take(const std::function<bool()>& pump) {
    if (!native_) {
        native_ = std::make_unique<Native>(); // listening before the copy is asked for
    }
    WaitForModifierKeysUp(kModifiersReleaseBoundMs);
    const DWORD clipboardBefore = GetClipboardSequenceNumber();
    SendCopyKeystroke();
    native_->listener.WaitForChange(clipboardBefore, kCopyBoundMs, pump);
    return ReadClipboardText(native_->listener.window(), kOpenRetryMs);
}

} // namespace forms
