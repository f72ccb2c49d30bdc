// The standard error box, the simple message box and the boxes with 8-bit text.
#pragma once

#include "forms/description.h"
#include "forms/native.h"

#include <string>

namespace forms {

// The standard error box: the error's message (with the full-stop rule), the
// application title as caption, the error icon and one OK button; modal to
// the owner (nullptr: none).
void ShowErrorBox(NativeWindow owner, const std::wstring& message, const std::wstring& title);

// The simple message box: the text, the application title as caption, no
// icon, one OK button (Enter and Escape press it), in the middle of the screen.
void ShowSimpleMessage(NativeWindow owner, const std::wstring& text, const std::wstring& title);

// A box with 8-bit text in the Windows ANSI code page (CR LF ends a line), a
// caption, the icon and one OK button. A box that cannot be shown shows
// nothing.
void ShowAnsiMessageBox(NativeWindow owner, const std::string& text, const char* caption,
                        MessageIcon icon);

} // namespace forms
