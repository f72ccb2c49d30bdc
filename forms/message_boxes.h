// The standard error box and the simple message box.
#pragma once

#include <windows.h>

#include <string>

namespace forms {

// The standard error box: the error's message (with the full-stop rule), the
// application title as caption, the error icon and one OK button.
void ShowErrorBox(HWND owner, const std::wstring& message, const std::wstring& title);

// The simple message box: the text, the application title as caption, no
// icon, one OK button (Enter and Esc press it), in the middle of the screen.
void ShowSimpleMessage(HWND owner, const std::wstring& text, const std::wstring& title);

} // namespace forms
