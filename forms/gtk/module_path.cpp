// Where the running program lives, and the title derived from its name.
#include "forms/module_path.h"

#include "forms/error_text.h"
#include "forms/utf8.h"

#include <unistd.h>

#include <string>

namespace forms {

std::wstring ExecutablePath() {
    // The link's target, whatever its length: readlink fills the buffer
    // without a terminator and cuts what does not fit.
    std::string path(256, '\0');
    for (;;) {
        const ssize_t n = readlink("/proc/self/exe", path.data(), path.size());
        if (n < 0) {
            return {}; // errno says why
        }
        if (static_cast<size_t>(n) < path.size()) {
            path.resize(static_cast<size_t>(n));
            return FromUtf8(path);
        }
        path.resize(path.size() * 2);
    }
}

const std::wstring& ApplicationTitle() {
    static const std::wstring title = ApplicationTitleFromPath(ExecutablePath());
    return title;
}

} // namespace forms
