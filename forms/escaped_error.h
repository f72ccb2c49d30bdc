// The message the standard error box shows for an error a handler let escape.
#pragma once

#include <exception>
#include <string>

namespace forms {

// The message the standard error box shows for an escaped error: ours
// (forms::Error) with its own message, a standard exception with its what()
// text, anything else as "Unknown error".
std::wstring EscapedErrorMessage(const std::exception_ptr& error);

} // namespace forms
