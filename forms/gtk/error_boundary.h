// The one place where whatever a handler lets escape ends: the error box.
#pragma once

#include <gtk/gtk.h>

#include <exception>
#include <utility>

namespace forms {

// The window that owns the error box (the main window once it exists).
void SetErrorBoxOwner(GtkWidget* owner);

// Shows the escaped exception in the standard error box: a forms::Error's
// message, a std::exception's what(), or a general text for anything else.
void ShowEscapedError(std::exception_ptr error) noexcept;

// Runs a handler; whatever escapes it is shown in the error box and the
// program goes on. Every signal handler of the component layer runs through
// this.
template <class Handler> void Guarded(Handler&& handler) noexcept {
    try {
        std::forward<Handler>(handler)();
    } catch (...) {
        ShowEscapedError(std::current_exception());
    }
}

} // namespace forms
