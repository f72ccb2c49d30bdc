// Where hotkey.txt is looked for on Linux: the user's settings folder first,
// then the executable's folder.
#pragma once

#include <string>
#include <vector>

namespace hotkey {

// The paths of hotkey.txt to try, in order (pure): the user's settings folder
// $XDG_CONFIG_HOME/translator/ (~/.config/translator/ when XDG_CONFIG_HOME is
// unset, empty or not absolute; left out when HOME is unusable too), then the
// folder of the executable at exePath. The values are the environment's,
// null when unset.
std::vector<std::string> HotKeyFilePlaces(const char* xdgConfigHome, const char* home,
                                          const std::string& exePath);

// The first of the places that holds a regular file, opened without blocking
// to tell (a named pipe with no writer, a device); a regular file that cannot
// be opened counts as one, for its reading to tell why. A named pipe, device,
// folder or socket there counts as no file: one line on standard error says
// so and the search goes on. With none found, the last place.
std::string FindHotKeyFile(const std::vector<std::string>& places);

} // namespace hotkey
