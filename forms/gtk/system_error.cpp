// What a failed system call reports, in the one form every such failure takes.
#include "forms/gtk/system_error.h"

#include "forms/error.h"
#include "forms/utf8.h"

namespace forms {

std::wstring SystemErrorText(std::wstring_view whatFailed, std::string_view systemText) {
    std::wstring text(whatFailed);
    if (!systemText.empty()) {
        if (!text.empty()) {
            text += L": ";
        }
        text += FromUtf8(systemText);
    }
    return text;
}

std::string ErrnoText(int code) {
    // g_strerror gives strerror's text converted to UTF-8.
    return g_strerror(code);
}

void ThrowErrno(std::wstring_view whatFailed, int code) {
    throw Error(SystemErrorText(whatFailed, ErrnoText(code)));
}

void ThrowGError(std::wstring_view whatFailed, const GError* error) {
    throw Error(SystemErrorText(whatFailed, error && error->message ? error->message : ""));
}

} // namespace forms
