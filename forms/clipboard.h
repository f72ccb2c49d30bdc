#pragma once

#include <windows.h>

#include <string>

namespace forms {

// The clipboard, opened for reading with owner as its owner window and
// closed again on destruction. Throws forms::Error "Cannot open clipboard"
// when another program holds it open.
class OpenClipboardForReading {
  public:
    explicit OpenClipboardForReading(HWND owner);
    ~OpenClipboardForReading();
    OpenClipboardForReading(const OpenClipboardForReading&) = delete;
    OpenClipboardForReading& operator=(const OpenClipboardForReading&) = delete;

    // The text on the clipboard up to its first NUL: the Unicode text when
    // one is offered, else the ANSI text converted from the ANSI code page,
    // else the empty string.
    std::wstring Text() const;
};

// Opens the clipboard, takes its text and closes it again.
std::wstring ReadClipboardText(HWND owner);

} // namespace forms
