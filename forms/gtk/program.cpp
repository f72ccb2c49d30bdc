// The program's last error boundary on Linux desktops: whatever escapes the
// program's body is shown in the standard error box and told on standard error.
#include "forms/program.h"

#include "forms/escaped_error.h"
#include "forms/message_boxes.h"
#include "forms/module_path.h"
#include "forms/utf8.h"

#include <gtk/gtk.h>

#include <cstdio>
#include <exception>

namespace forms {
namespace {

// Whether a box can be shown: GTK has a display, or gets one now (the body
// may have failed before it set GTK up).
bool HasDisplay() {
    if (gdk_display_get_default()) {
        return true;
    }
    gdk_set_allowed_backends("x11");
    return gtk_init_check(nullptr, nullptr) && gdk_display_get_default();
}

void ShowStartFailure() noexcept {
    try {
        const std::wstring message = EscapedErrorMessage(std::current_exception());
        // The terminal that started the program gets the reason in any case:
        // without a display it is the one place it can go.
        std::fprintf(stderr, "Translator: %s\n", ToUtf8(message).c_str());
        std::fflush(stderr);
        if (HasDisplay()) {
            ShowErrorBox(nullptr, message, ApplicationTitle());
        }
    } catch (...) {
        // Not even that could be done (no memory left): the exit code tells.
    }
}

} // namespace

int RunProgram(int (*body)()) noexcept {
    try {
        return body();
    } catch (...) {
        ShowStartFailure();
        return 1;
    }
}

} // namespace forms
