// What a failed system call reports, in the one form every such failure
// takes: "what failed: the system's text for the error".
#pragma once

#include <windows.h>

#include <string>
#include <string_view>

namespace forms {

// The system's message text for a result or error code, trailing blanks and
// line breaks trimmed; a plain "Error 0x..." when the system has none.
std::wstring SystemMessageText(DWORD code);

// "what failed: the system's text"; just "what failed" for code 0, which
// some calls leave when they fail without a reason; just the system's text
// when what failed goes without saying (an empty whatFailed).
std::wstring SystemErrorText(std::wstring_view whatFailed, DWORD code);

// Throws forms::Error with SystemErrorText for the code.
[[noreturn]] void ThrowSystemError(std::wstring_view whatFailed, DWORD code);

// The same for the calling thread's last error; call it right after the
// failed call, before anything else can change that error.
[[noreturn]] void ThrowLastError(std::wstring_view whatFailed);

} // namespace forms
