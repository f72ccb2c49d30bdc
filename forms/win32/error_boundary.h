// The one place where whatever a handler lets escape ends: the standard error
// box shows it and the program goes on.
#pragma once

#include "forms/escaped_error.h"

#include <windows.h>

#include <exception>
#include <string>
#include <utility>

namespace forms {

// Shows the error that is being handled (call it inside a catch block) in
// the standard error box. Never throws.
void ShowEscapedError() noexcept;

// Runs a handler at a boundary that nothing may unwind through (a window
// procedure, a COM callback): whatever escapes it is shown, and fallback is
// returned in place of its result.
template <class Handler, class Result> Result Guarded(Handler&& handler, Result fallback) noexcept {
    try {
        return std::forward<Handler>(handler)();
    } catch (...) {
        ShowEscapedError();
        return fallback;
    }
}

template <class Handler> void Guarded(Handler&& handler) noexcept {
    try {
        std::forward<Handler>(handler)();
    } catch (...) {
        ShowEscapedError();
    }
}

// The window that owns the error box (the application's main window); none
// until it is set.
void SetErrorBoxOwner(HWND owner) noexcept;

} // namespace forms
