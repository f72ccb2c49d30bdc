// Reading the clipboard's text.
#pragma once

#include <windows.h>

#include <cstdint>
#include <string>

namespace forms {

// The clipboard, opened for reading with owner as its owner window and
// closed again on destruction. Throws forms::Error "Cannot open clipboard"
// when another program holds it open; with retryMs, the opening is tried
// again every few milliseconds for that long first (a program that has just
// written the clipboard may not have closed it yet).
class OpenClipboardForReading {
  public:
    explicit OpenClipboardForReading(HWND owner, std::uint32_t retryMs = 0);
    ~OpenClipboardForReading();
    OpenClipboardForReading(const OpenClipboardForReading&) = delete;
    OpenClipboardForReading& operator=(const OpenClipboardForReading&) = delete;

    // The text on the clipboard up to its first NUL: the Unicode text when
    // one is offered, else the ANSI text converted from the ANSI code page,
    // else the empty string.
    std::wstring Text() const;
};

// Opens the clipboard, takes its text and closes it again.
std::wstring ReadClipboardText(HWND owner, std::uint32_t retryMs = 0);

} // namespace forms
