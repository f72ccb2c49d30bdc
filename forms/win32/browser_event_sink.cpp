// Receives the browser control's events.
#include "forms/win32/browser_event_sink.h"

#include "forms/error_boundary.h"

#include <exdisp.h>
#include <exdispid.h>

namespace forms {
namespace {

// The text of an event argument, which arrives either as a string or as a
// reference to a variant holding one.
std::wstring ArgumentText(const VARIANT& arg) {
    const VARIANT* v = &arg;
    if (V_VT(v) == (VT_BYREF | VT_VARIANT) && V_VARIANTREF(v)) {
        v = V_VARIANTREF(v);
    }
    BSTR text = nullptr;
    if (V_VT(v) == VT_BSTR) {
        text = V_BSTR(v);
    } else if (V_VT(v) == (VT_BYREF | VT_BSTR) && V_BSTRREF(v)) {
        text = *V_BSTRREF(v);
    }
    return text ? std::wstring(text, SysStringLen(text)) : std::wstring();
}

} // namespace

STDMETHODIMP BrowserEventSink::QueryInterface(REFIID iid, void** out) {
    if (!out) {
        return E_POINTER;
    }
    *out = nullptr;
    if (iid == IID_IUnknown || iid == IID_IDispatch || iid == DIID_DWebBrowserEvents2) {
        *out = static_cast<IDispatch*>(this);
        AddRef();
        return S_OK;
    }
    return E_NOINTERFACE;
}

STDMETHODIMP_(ULONG) BrowserEventSink::AddRef() {
    return static_cast<ULONG>(InterlockedIncrement(&refs_));
}

STDMETHODIMP_(ULONG) BrowserEventSink::Release() {
    const LONG left = InterlockedDecrement(&refs_);
    if (left == 0) {
        delete this;
    }
    return static_cast<ULONG>(left);
}

STDMETHODIMP BrowserEventSink::GetTypeInfoCount(UINT* count) {
    if (!count) {
        return E_POINTER;
    }
    *count = 0;
    return S_OK;
}

STDMETHODIMP BrowserEventSink::GetTypeInfo(UINT, LCID, ITypeInfo** out) {
    if (out) {
        *out = nullptr;
    }
    return E_NOTIMPL;
}

STDMETHODIMP BrowserEventSink::Invoke(DISPID id, REFIID, LCID, WORD, DISPPARAMS* params, VARIANT*,
                                      EXCEPINFO*, UINT*) {
    // The arguments arrive last first. BeforeNavigate2 (7 arguments),
    // NavigateComplete2 (2) and NavigateError (5) take the window object
    // first and the address second; NewWindow3 (5) takes the new window, the
    // cancel flag, its flags, the address of the page that asks, and the
    // address last.
    struct Signature {
        DISPID id;
        NavigationEvent event;
        UINT argCount;
        UINT addressArg; // position in rgvarg
    };
    // clang-format off
    static constexpr Signature kSignatures[] = {
    //   event                      raised as                    arguments  address at
        {DISPID_BEFORENAVIGATE2,    NavigationEvent::Before,     7,         5},
        {DISPID_NAVIGATECOMPLETE2,  NavigationEvent::Complete,   2,         0},
        {DISPID_NAVIGATEERROR,      NavigationEvent::Failed,     5,         3},
        {DISPID_NEWWINDOW3,         NavigationEvent::NewWindow,  5,         0},
    };
    // clang-format on
    const Signature* signature = nullptr;
    for (const Signature& candidate : kSignatures) {
        if (candidate.id == id) {
            signature = &candidate;
        }
    }
    if (!signature) {
        return S_OK;
    }
    const NavigationEvent event = signature->event;
    const UINT argCount = signature->argCount;
    const UINT addressArg = signature->addressArg;
    if (!params || params->cArgs != argCount) {
        return S_OK;
    }
    if (event == NavigationEvent::NewWindow) {
        const VARIANT& cancel = params->rgvarg[3];
        if (V_VT(&cancel) == (VT_BYREF | VT_BOOL) && V_BOOLREF(&cancel)) {
            *V_BOOLREF(&cancel) = VARIANT_TRUE;
        }
    }
    if (!handler_) {
        return S_OK;
    }
    // The handler may destroy our owner: keep this object and the handler
    // alive until it returns. Nothing may unwind into the control.
    AddRef();
    Guarded([&] {
        const Handler handler = handler_;
        handler(event, ArgumentText(params->rgvarg[addressArg]));
    });
    Release();
    return S_OK;
}

} // namespace forms
