#pragma once

#include <windows.h>

#include <optional>

namespace testsupport {

// What another program gets when it asks for the combination: 0 when it is
// free, 1409 while somebody holds it; nothing when the probe did not run.
std::optional<DWORD> TryRegisterElsewhere(UINT modifiers, UINT key);

} // namespace testsupport
