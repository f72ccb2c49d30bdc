// The selection of the program with the focus, as the hotkey takes it.
#pragma once

#include "forms/application.h"

#include <functional>
#include <memory>
#include <string>

namespace forms {

// The selection of the program that has the focus, as the hotkey takes it,
// the way the platform offers it: on Windows the copy keystroke and the
// clipboard, on X11 the PRIMARY selection (else CLIPBOARD). The program with
// the selection gets a bounded time to hand it over.
class ForegroundSelection {
  public:
    ForegroundSelection();
    ~ForegroundSelection();
    ForegroundSelection(const ForegroundSelection&) = delete;
    ForegroundSelection& operator=(const ForegroundSelection&) = delete;

    // The text; the application's messages keep flowing during the wait, so
    // that one of our own controls with the selection answers too.
    std::wstring Take(Application& application) {
        return Take([&application] { return application.ProcessMessages(); });
    }

    // The same with the program's messages handled by the pump (false: the
    // loop has been told to end).
    std::wstring Take(const std::function<bool()>& pump);

  private:
    // What the platform needs for it, made at the first take: a run without
    // a hotkey never pays for it.
    struct Native;
    std::unique_ptr<Native> native_;
};

} // namespace forms
