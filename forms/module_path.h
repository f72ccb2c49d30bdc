#pragma once

#include <string>

namespace forms {

// The full path of the running program's executable, whatever its length;
// empty when the system cannot tell it (GetLastError says why).
std::wstring ExecutablePath();

} // namespace forms
