// The texts of the standard error box and the application title (pure rules).
#pragma once

#include <string>
#include <string_view>

namespace forms {

// Text of the standard error box: the message, with a full stop added when
// its last character sorts after the full stop.
std::wstring ErrorBoxText(std::wstring_view message);

// The application title derived from the executable's path: the file name
// without its folder, cut at its first full stop, every letter after the
// first in lower case ("C:\x\Translator.exe" gives "Translator").
std::wstring ApplicationTitleFromPath(std::wstring_view exePath);

} // namespace forms
