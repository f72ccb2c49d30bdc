// The one place where whatever a handler lets escape ends: the standard error
// box shows it and the program goes on.
#pragma once

#include "forms/escaped_error.h"
#include "forms/guarded.h"
#include "forms/native.h"

namespace forms {

// The window that owns the error box (the application's main window); none
// until it is set.
void SetErrorBoxOwner(NativeWindow owner) noexcept;

} // namespace forms
