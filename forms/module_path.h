// Where the running program lives, and the title derived from its name.
#pragma once

#include <string>

namespace forms {

// The full path of the running program's executable, whatever its length;
// empty when the system cannot tell it (GetLastError says why).
std::wstring ExecutablePath();

// The application title: the executable's file name without folder and
// extension, letters after the first in lower case ("Translator").
const std::wstring& ApplicationTitle();

} // namespace forms
