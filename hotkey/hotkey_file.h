// Reading the first line of hotkey.txt: beside the executable, and on Linux
// first in the user's settings folder.
#pragma once

#include <optional>
#include <string>

namespace hotkey {

// Full path of hotkey.txt: the executable's folder (up to and including the
// last path separator of its full path) followed by "hotkey.txt". On Linux
// the user's settings folder ($XDG_CONFIG_HOME/translator/) comes first: the
// path is the first of the two that holds a regular file, else the one
// beside the executable (hotkey/gtk/hotkey_file_places.h).
std::wstring HotKeyFilePath();

// The first line of the file at the path, as 8-bit text; nullopt when there
// is no file of that name (a directory of that name counts as none; on Linux
// anything but a regular file does, and opening never waits). The file is
// opened for reading only and admits other readers (on Windows no writers). A
// failure to open, read or close it throws forms::Error with the system's
// text for the failure.
std::optional<std::string> ReadHotKeyFileFirstLine(const std::wstring& path);

} // namespace hotkey
