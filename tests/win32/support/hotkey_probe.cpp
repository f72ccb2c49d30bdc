/*
 * Asks the helper program hotkey_try_register.exe to register the modifiers and key, passed as
 * decimal arguments, and returns its exit code through RunProcess.
 */
#include "tests/win32/support/hotkey_probe.h"

#include "tests/win32/support/child_process.h"
#include "tests/win32/support/test_paths.h"

#include <string>

namespace testsupport {

std::optional<DWORD> TryRegisterElsewhere(UINT modifiers, UINT key) {
    return RunProcess(ExeDir() + L"hotkey_try_register.exe " + std::to_wstring(modifiers) + L" " +
                      std::to_wstring(key));
}

} // namespace testsupport
