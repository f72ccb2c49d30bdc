// The selection of the program with the focus: X's PRIMARY selection, else CLIPBOARD.
#pragma once

#include "forms/gtk/application.h"

#include <functional>
#include <memory>
#include <string>

namespace forms {

// The selection of the program that has the focus, as the hotkey takes it.
// On X, text is the PRIMARY selection as soon as it is selected, so no copy
// keystroke is sent (in a terminal, Ctrl+C would interrupt the running
// command): the text is PRIMARY's, else CLIPBOARD's when no client owns
// PRIMARY or its owner gives no text, else empty. The owner gets a bounded
// time to answer.
class ForegroundSelection {
  public:
    ForegroundSelection();
    ~ForegroundSelection();
    ForegroundSelection(const ForegroundSelection&) = delete;
    ForegroundSelection& operator=(const ForegroundSelection&) = delete;

    // The text; the application's events keep flowing during the wait, so
    // that one of our own controls owning the selection answers too.
    std::wstring Take(Application& application) {
        return Take([&application] { return application.ProcessMessages(); });
    }

    // The same with the program's events handled by the pump (see
    // SelectionReader::ReadText).
    std::wstring Take(const std::function<bool()>& pump);

  private:
    // The reader on an X connection of its own, made at the first take: a
    // run without a hotkey never connects. (Xlib stays out of this header:
    // its macros would clash with names in the code that includes it.)
    struct Reader;
    std::unique_ptr<Reader> reader_;
};

} // namespace forms
