// The program's last error boundary on Windows: whatever escapes the body
// ends in the standard error box, and the program ends with 1.
#include "forms/program.h"

#include "forms/escaped_error.h"
#include "forms/message_boxes.h"
#include "forms/module_path.h"

#include <exception>

namespace forms {

int RunProgram(int (*body)()) noexcept {
    try {
        return body();
    } catch (...) {
        try {
            // No owner: the main window, if it was made, is gone by now.
            ShowErrorBox(nullptr, EscapedErrorMessage(std::current_exception()),
                         ApplicationTitle());
        } catch (...) {
            // Not even the box could be shown (no memory left): the exit code tells.
        }
        return 1;
    }
}

} // namespace forms
