// Where hotkey.txt is looked for on Linux (pure).
#include "hotkey/gtk/hotkey_file_places.h"

namespace hotkey {
namespace {

constexpr char kFileName[] = "hotkey.txt";

bool IsAbsolute(const char* path) {
    return path != nullptr && path[0] == '/';
}

// The folder's path with no slash at its end, so that one is added.
std::string Folder(std::string path) {
    while (!path.empty() && path.back() == '/') {
        path.pop_back();
    }
    return path;
}

} // namespace

std::vector<std::string> HotKeyFilePlaces(const char* xdgConfigHome, const char* home,
                                          const std::string& exePath) {
    std::vector<std::string> places;
    // Freedesktop's rule for XDG_CONFIG_HOME: a relative path there is
    // invalid and ignored.
    if (IsAbsolute(xdgConfigHome)) {
        places.push_back(Folder(xdgConfigHome) + "/translator/" + kFileName);
    } else if (IsAbsolute(home)) {
        places.push_back(Folder(home) + "/.config/translator/" + kFileName);
    }
    places.push_back(exePath.substr(0, exePath.find_last_of('/') + 1) + kFileName);
    return places;
}

} // namespace hotkey
