// The one place where whatever a handler lets escape ends.
#include "forms/gtk/error_boundary.h"

#include "forms/gtk/message_boxes.h"
#include "forms/module_path.h"

namespace forms {
namespace {

GtkWidget* errorBoxOwner = nullptr;

} // namespace

void ShowEscapedError() noexcept {
    try {
        ShowErrorBox(errorBoxOwner, EscapedErrorMessage(std::current_exception()),
                     ApplicationTitle());
    } catch (...) {
        // Not even the box could be shown (no memory left): nothing more to do.
    }
}

void SetErrorBoxOwner(GtkWidget* owner) noexcept {
    errorBoxOwner = owner;
}

} // namespace forms
