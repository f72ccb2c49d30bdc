#pragma once

#include <windows.h>

#include <string>

namespace testsupport {

// Puts content on the clipboard in place of what it held, as another
// program would; each returns false when the clipboard could not be opened.
bool SetClipboardUnicodeText(const std::wstring& text);
bool SetClipboardAnsiText(const std::string& bytes);
// Both text formats at once, with contents of their own.
bool SetClipboardBothTexts(const std::wstring& unicode, const std::string& ansi);
// A small picture and no text.
bool SetClipboardPictureOnly();
bool EmptyTheClipboard();

// Whether the clipboard can be opened now (it is closed again at once).
bool ClipboardCanBeOpened();

} // namespace testsupport
