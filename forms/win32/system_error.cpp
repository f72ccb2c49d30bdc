// What a failed system call reports.
#include "forms/win32/system_error.h"

#include "forms/error.h"

#include <cstdio>

namespace forms {

std::wstring SystemMessageText(DWORD code) {
    wchar_t* buffer = nullptr;
    // With FORMAT_MESSAGE_ALLOCATE_BUFFER the system allocates the text itself and writes its
    // address through lpBuffer, which is why the address of buffer is passed cast as a string; the
    // copy below lets it be released with LocalFree at once.
    const DWORD length = FormatMessageW(
        FORMAT_MESSAGE_ALLOCATE_BUFFER | FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS,
        nullptr, code, 0, reinterpret_cast<wchar_t*>(&buffer), 0, nullptr);
    std::wstring text;
    if (length != 0 && buffer) {
        text.assign(buffer, length);
    }
    LocalFree(buffer);
    // System texts end in a line break; trimming it lets SystemErrorText put the text after "what
    // failed: " on one line.
    while (!text.empty() && (text.back() == L'\r' || text.back() == L'\n' || text.back() == L' ')) {
        text.pop_back();
    }
    if (text.empty()) {
        wchar_t fallback[32];
        // Worked example: a code 0x1F with no system text gives "Error 0x0000001F"; 32 characters
        // hold the longest such form.
        std::swprintf(fallback, 32, L"Error 0x%08lX", static_cast<unsigned long>(code));
        text = fallback;
    }
    return text;
}

std::wstring SystemErrorText(std::wstring_view whatFailed, DWORD code) {
    std::wstring text(whatFailed);
    if (code != 0) {
        if (!text.empty()) {
            text += L": ";
        }
        text += SystemMessageText(code);
    }
    return text;
}

void ThrowSystemError(std::wstring_view whatFailed, DWORD code) {
    throw Error(SystemErrorText(whatFailed, code));
}

void ThrowLastError(std::wstring_view whatFailed) {
    const DWORD code = GetLastError();
    ThrowSystemError(whatFailed, code);
}

} // namespace forms
