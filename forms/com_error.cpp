/*
 * Turns failure codes into message text. For a COM failure it uses the error object's description,
 * but only when the failing object says it supplies one for that interface. Otherwise it uses the
 * system's message for the code, or a hex fallback when the system has none.
 */
#include "forms/com_error.h"

#include "forms/com_ptr.h"
#include "forms/error.h"

#include <oleauto.h>

#include <cstdio>

namespace forms {

std::wstring SystemMessageText(DWORD code) {
    wchar_t* buffer = nullptr;
    const DWORD length = FormatMessageW(
        FORMAT_MESSAGE_ALLOCATE_BUFFER | FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS,
        nullptr, code, 0, reinterpret_cast<wchar_t*>(&buffer), 0, nullptr);
    std::wstring text;
    if (length != 0 && buffer) {
        text.assign(buffer, length);
    }
    LocalFree(buffer);
    // System messages end in a line break, which is trimmed here.
    while (!text.empty() && (text.back() == L'\r' || text.back() == L'\n' || text.back() == L' ')) {
        text.pop_back();
    }
    if (text.empty()) {
        // A code with no system text, such as 0x1234, becomes "Error 0x00001234".
        wchar_t fallback[32];
        std::swprintf(fallback, 32, L"Error 0x%08lX", static_cast<unsigned long>(code));
        text = fallback;
    }
    return text;
}

std::wstring ComErrorText(HRESULT hr, IUnknown* object, REFIID iid) {
    // Always fetch the thread's error object, so that a stale one left by
    // some other call never describes a later failure.
    ComPtr<IErrorInfo> info;
    if (GetErrorInfo(0, info.Put()) != S_OK) {
        // GetErrorInfo returns S_FALSE when there is no error object, so info is emptied to mean
        // none.
        info.Reset();
    }
    bool supplied = false;
    if (info && object) {
        ComPtr<ISupportErrorInfo> support;
        if (SUCCEEDED(object->QueryInterface(IID_ISupportErrorInfo, support.PutVoid())) &&
            support && support->InterfaceSupportsErrorInfo(iid) == S_OK) {
            supplied = true;
        }
    }
    if (supplied) {
        BSTR description = nullptr;
        if (SUCCEEDED(info->GetDescription(&description)) && description) {
            std::wstring text(description, SysStringLen(description));
            SysFreeString(description);
            // An empty description falls through to the system text for hr.
            if (!text.empty()) {
                return text;
            }
        }
    }
    return SystemMessageText(static_cast<DWORD>(hr));
}

void ThrowIfFailed(HRESULT hr, IUnknown* object, REFIID iid) {
    if (FAILED(hr)) {
        throw Error(ComErrorText(hr, object, iid));
    }
}

} // namespace forms
