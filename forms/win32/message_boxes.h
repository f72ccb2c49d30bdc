// The standard error box and the simple message box.
#pragma once

#include "forms/description.h"

#include <windows.h>

#include <string>

namespace forms {

// The standard error box: the error's message (with the full-stop rule), the
// application title as caption, the error icon and one OK button.
void ShowErrorBox(HWND owner, const std::wstring& message, const std::wstring& title);

// The simple message box: the text, the application title as caption, no
// icon, one OK button (Enter and Esc press it), in the middle of the screen.
void ShowSimpleMessage(HWND owner, const std::wstring& text, const std::wstring& title);

// A box with 8-bit text in the system's ANSI code page, a caption, the icon
// and one OK button. The result is not looked at: a box that cannot be shown
// shows nothing.
void ShowAnsiMessageBox(HWND owner, const std::string& text, const char* caption, MessageIcon icon);

} // namespace forms
