// What a failed system call reports, in the one form every such failure
// takes: "what failed: the system's text for the error".
#pragma once

#include <glib.h>

#include <string>
#include <string_view>

namespace forms {

// "what failed: the system's text" (systemText in UTF-8); the system's text
// alone when nothing names what failed, and what failed alone when the
// system gave no text.
std::wstring SystemErrorText(std::wstring_view whatFailed, std::string_view systemText);

// The system's text for an errno value, in the user's language.
std::string ErrnoText(int code);

// Throws forms::Error with SystemErrorText for an errno value.
[[noreturn]] void ThrowErrno(std::wstring_view whatFailed, int code);

// Throws forms::Error with SystemErrorText for a GLib error (none: what
// failed alone).
[[noreturn]] void ThrowGError(std::wstring_view whatFailed, const GError* error);

} // namespace forms
