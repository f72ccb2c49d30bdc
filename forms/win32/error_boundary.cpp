// The one place where whatever a handler lets escape ends.
#include "forms/win32/error_boundary.h"

#include "forms/ansi_text.h"
#include "forms/error.h"
#include "forms/win32/message_boxes.h"
#include "forms/module_path.h"

namespace forms {
namespace {

HWND errorBoxOwner = nullptr;

} // namespace

void ShowEscapedError() noexcept {
    try {
        ShowErrorBox(errorBoxOwner, EscapedErrorMessage(std::current_exception()),
                     ApplicationTitle());
    } catch (...) {
        // Not even the box could be shown (no memory left): nothing more to do.
    }
}

void SetErrorBoxOwner(HWND owner) noexcept {
    errorBoxOwner = owner;
}

} // namespace forms
