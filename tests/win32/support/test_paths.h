#pragma once

#include <string>
#include <string_view>

namespace testsupport {

// Folder of the running test program, with a trailing backslash. Every exe of
// the build (Translator.exe, the helper programs) lands in that folder.
std::wstring ExeDir();

// A fresh, empty folder for one test under the system's temp folder.
std::wstring FreshTempDir(const std::wstring& name);

// Writes the bytes as the whole content of the file; false when that failed.
bool WriteFileBytes(const std::wstring& path, std::string_view bytes);

} // namespace testsupport
