// Reading the first line of hotkey.txt beside the executable.
#pragma once

#include <optional>
#include <string>

namespace hotkey {

// Full path of hotkey.txt: the executable's folder (up to and including the
// last backslash of its full path) followed by "hotkey.txt".
std::wstring HotKeyFilePath();

// The first line of the file at the path, as 8-bit text; nullopt when there
// is no file of that name (a directory of that name counts as none). The file
// is opened for reading only and admits other readers but no writers. A
// failure to open, read or close it throws forms::Error with the system's
// text for the failure.
std::optional<std::string> ReadHotKeyFileFirstLine(const std::wstring& path);

} // namespace hotkey
