// The container's side of the embedded browser control.
#include "forms/ole_site.h"

namespace forms {

// Returns this as one of the three bases, each of which also covers its own base interface. Each
// success adds a reference for the caller, and a failure leaves *out null.
STDMETHODIMP OleSite::QueryInterface(REFIID iid, void** out) {
    if (!out) {
        return E_POINTER;
    }
    *out = nullptr;
    if (iid == IID_IUnknown || iid == IID_IOleClientSite) {
        *out = static_cast<IOleClientSite*>(this);
    } else if (iid == IID_IOleWindow || iid == IID_IOleInPlaceSite) {
        *out = static_cast<IOleInPlaceSite*>(this);
    } else if (iid == IID_IOleInPlaceUIWindow || iid == IID_IOleInPlaceFrame) {
        *out = static_cast<IOleInPlaceFrame*>(this);
    } else {
        return E_NOINTERFACE;
    }
    AddRef();
    return S_OK;
}

STDMETHODIMP_(ULONG) OleSite::AddRef() {
    return static_cast<ULONG>(InterlockedIncrement(&refs_));
}

STDMETHODIMP_(ULONG) OleSite::Release() {
    // The count is taken from the decrement itself, not from refs_, because refs_ is freed with
    // the object when it reaches 0.
    const LONG left = InterlockedDecrement(&refs_);
    if (left == 0) {
        delete this;
    }
    return static_cast<ULONG>(left);
}

STDMETHODIMP OleSite::GetMoniker(DWORD, DWORD, IMoniker** out) {
    if (out) {
        *out = nullptr;
    }
    return E_NOTIMPL;
}

STDMETHODIMP OleSite::GetContainer(IOleContainer** out) {
    if (out) {
        *out = nullptr;
    }
    return E_NOINTERFACE;
}

// After Detach, host_ is null, so the window comes back null with E_FAIL.
STDMETHODIMP OleSite::GetWindow(HWND* out) {
    if (!out) {
        return E_POINTER;
    }
    *out = host_;
    return host_ ? S_OK : E_FAIL;
}

// Hands back this object as the frame, with a reference the control must release, and no separate
// document window. Position and clip are the host's whole client area, which stays zero after
// Detach; the frame window is the host's top-level window.
STDMETHODIMP OleSite::GetWindowContext(IOleInPlaceFrame** frame, IOleInPlaceUIWindow** doc,
                                       LPRECT posRect, LPRECT clipRect,
                                       LPOLEINPLACEFRAMEINFO frameInfo) {
    if (!frame || !doc || !posRect || !clipRect || !frameInfo) {
        return E_POINTER;
    }
    *doc = nullptr;
    *frame = static_cast<IOleInPlaceFrame*>(this);
    AddRef();
    RECT client{};
    if (host_) {
        GetClientRect(host_, &client);
    }
    *posRect = client;
    *clipRect = client;
    frameInfo->fMDIApp = FALSE;
    frameInfo->hwndFrame = host_ ? GetAncestor(host_, GA_ROOT) : nullptr;
    frameInfo->haccel = nullptr;
    frameInfo->cAccelEntries = 0;
    return S_OK;
}

} // namespace forms
