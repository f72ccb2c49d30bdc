// The text and the error for a failed COM call.
#include "forms/win32/com_error.h"

#include "forms/win32/com_ptr.h"
#include "forms/error.h"
#include "forms/win32/system_error.h"

#include <oleauto.h>

namespace forms {

std::wstring ComErrorText(HRESULT hr, IUnknown* object, REFIID iid) {
    // Always fetch the thread's error object, so that a stale one left by
    // some other call never describes a later failure.
    ComPtr<IErrorInfo> info;
    if (GetErrorInfo(0, info.Put()) != S_OK) {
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
