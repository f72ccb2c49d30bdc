// Running a handler at a boundary that nothing may unwind through.
#pragma once

#include <utility>

namespace forms {

// Shows the error that is being handled (call it inside a catch block) in
// the standard error box. Never throws. Each platform's error boundary
// (forms/<platform>/error_boundary.cpp) has it.
void ShowEscapedError() noexcept;

// Runs a handler at a boundary that nothing may unwind through (a window
// procedure, a signal handler, a COM callback): whatever escapes it is
// shown, and fallback is returned in place of its result.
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

} // namespace forms
