// The selection of the program with the focus, taken by the copy keystroke.
#pragma once

#include "forms/win32/clipboard_listener.h"

#include <optional>
#include <string>

namespace forms {

class Application;

// The selection of the program that has the focus, as the hotkey takes it:
// once the user has let go of the hotkey's modifiers, it sends Ctrl+C, waits
// a bounded time for the clipboard to change, and reads the clipboard's text
// as it then is (the earlier content when nothing was copied).
class ForegroundSelection {
  public:
    // The text; the application's messages keep flowing during the wait, so
    // that one of our own controls with the focus copies too.
    std::wstring Take(Application& application);

  private:
    // Wakes the wait as soon as the clipboard changes. Made at the first
    // take: a run without a hotkey never listens.
    std::optional<ClipboardListener> listener_;
};

} // namespace forms
