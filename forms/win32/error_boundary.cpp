// The one place where whatever a handler lets escape ends.
#include "forms/error_boundary.h"

#include "forms/ansi_text.h"
#include "forms/error.h"
#include "forms/message_boxes.h"
#include "forms/module_path.h"

namespace forms {
namespace {

NativeWindow errorBoxOwner = nullptr;

} // namespace

void ShowEscapedError() noexcept {
    try {
        ShowErrorBox(errorBoxOwner, EscapedErrorMessage(std::current_exception()),
                     ApplicationTitle());
    } catch (...) {
        // Not even the box could be shown (no memory left): nothing more to do.
    }
}

void SetErrorBoxOwner(NativeWindow owner) noexcept {
    errorBoxOwner = owner;
}

} // namespace forms
