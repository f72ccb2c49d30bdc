// The container's side of the embedded browser control: its site and its frame.
#include "forms/win32/ole_site.h"

#include <oleauto.h>

namespace forms {
namespace {

// The command group of the document host (CGID_DocHostCommandHandler, in
// mshtmhst.h), which MinGW's uuid library does not define.
constexpr GUID kDocHostCommandGroup = {
    0xf38bc242, 0xb950, 0x11d1, {0x89, 0x18, 0x00, 0xc0, 0x4f, 0xc2, 0xc8, 0x36}};

// Clears an out-parameter and answers "not implemented".
template <class T> HRESULT NoneWith(T** out, HRESULT result) {
    // This is shared by the optional services the site declines. It nulls *out when a pointer is
    // given and passes the result back unchanged, whether that is E_NOTIMPL, E_NOINTERFACE or
    // S_FALSE.
    if (out) {
        *out = nullptr;
    }
    return result;
}

} // namespace

// ---- OleFrame

void OleFrame::Detach() noexcept {
    // After Detach, GetWindow answers E_FAIL and the frame no longer holds the active object. The
    // frame object itself lives on until its count reaches zero.
    host_ = nullptr;
    active_.Reset();
}

STDMETHODIMP OleFrame::QueryInterface(REFIID iid, void** out) {
    if (!out) {
        return E_POINTER;
    }
    *out = nullptr;
    // All four identifiers get the same IOleInPlaceFrame pointer, because each of the other
    // interfaces is a base in that one chain.
    if (iid == IID_IUnknown || iid == IID_IOleWindow || iid == IID_IOleInPlaceUIWindow ||
        iid == IID_IOleInPlaceFrame) {
        *out = static_cast<IOleInPlaceFrame*>(this);
        AddRef();
        return S_OK;
    }
    return E_NOINTERFACE;
}

STDMETHODIMP_(ULONG) OleFrame::AddRef() {
    // The count is changed with interlocked calls, so AddRef and Release from different threads
    // cannot lose an update.
    return static_cast<ULONG>(InterlockedIncrement(&refs_));
}

STDMETHODIMP_(ULONG) OleFrame::Release() {
    const LONG left = InterlockedDecrement(&refs_);
    // With the destructor private, this is the only place the frame is deleted: when the last
    // reference goes.
    if (left == 0) {
        delete this;
    }
    return static_cast<ULONG>(left);
}

STDMETHODIMP OleFrame::GetWindow(HWND* out) {
    if (!out) {
        return E_POINTER;
    }
    // The frame is the top-level window that holds the host.
    *out = host_ ? GetAncestor(host_, GA_ROOT) : nullptr;
    // This gives E_FAIL with a null window after Detach, or when the host has no root window.
    return *out ? S_OK : E_FAIL;
}

STDMETHODIMP OleFrame::SetActiveObject(IOleInPlaceActiveObject* object, LPCOLESTR) {
    if (object) {
        object->AddRef();
    }
    // The AddRef just made is the reference that Adopt takes over, so the frame holds one of its
    // own, independent of the caller's.
    active_ = ComPtr<IOleInPlaceActiveObject>::Adopt(object);
    return S_OK;
}

// ---- OleSite

OleSite::OleSite(HWND host, OleFrame* frame) : host_(host) {
    if (frame) {
        frame->AddRef();
    }
    // The site takes its own reference to the frame the same way, so the frame outlives any caller
    // that releases it first.
    frame_ = ComPtr<OleFrame>::Adopt(frame);
}

void OleSite::Detach() noexcept {
    // After Detach, CanInPlaceActivate answers S_FALSE and GetWindow answers E_FAIL.
    // GetWindowContext gives empty rectangles and E_UNEXPECTED.
    host_ = nullptr;
    frame_.Reset();
}

STDMETHODIMP OleSite::QueryInterface(REFIID iid, void** out) {
    if (!out) {
        return E_POINTER;
    }
    *out = nullptr;
    // Each interface gets its own cast, because with multiple inheritance the pointers differ.
    // IOleWindow goes through the in-place site.
    if (iid == IID_IUnknown || iid == IID_IOleClientSite) {
        *out = static_cast<IOleClientSite*>(this);
    } else if (iid == IID_IOleWindow || iid == IID_IOleInPlaceSite) {
        *out = static_cast<IOleInPlaceSite*>(this);
    } else if (iid == IID_IOleControlSite) {
        *out = static_cast<IOleControlSite*>(this);
    } else if (iid == IID_IDocHostUIHandler) {
        *out = static_cast<IDocHostUIHandler*>(this);
    } else if (iid == IID_IOleCommandTarget) {
        *out = static_cast<IOleCommandTarget*>(this);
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
    const LONG left = InterlockedDecrement(&refs_);
    if (left == 0) {
        delete this;
    }
    return static_cast<ULONG>(left);
}

STDMETHODIMP OleSite::GetMoniker(DWORD, DWORD, IMoniker** out) {
    return NoneWith(out, E_NOTIMPL);
}

STDMETHODIMP OleSite::GetContainer(IOleContainer** out) {
    // The site names no container; the control is told there is none.
    return NoneWith(out, E_NOINTERFACE);
}

STDMETHODIMP OleSite::GetWindow(HWND* out) {
    if (!out) {
        return E_POINTER;
    }
    *out = host_;
    return host_ ? S_OK : E_FAIL;
}

STDMETHODIMP OleSite::GetWindowContext(IOleInPlaceFrame** frame, IOleInPlaceUIWindow** doc,
                                       LPRECT posRect, LPRECT clipRect,
                                       LPOLEINPLACEFRAMEINFO frameInfo) {
    // All five out-parameters must be given; none is written when any is missing.
    if (!frame || !doc || !posRect || !clipRect || !frameInfo) {
        return E_POINTER;
    }
    *doc = nullptr;
    *frame = frame_.Get();
    // The frame is handed out with a reference of its own, which the caller releases.
    if (*frame) {
        (*frame)->AddRef();
    }
    // The position and the clip are both the host's whole client area, and they are empty once the
    // site is detached.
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
    // E_UNEXPECTED comes only when there is no frame; the rectangles and the frame info are filled
    // in either way.
    return *frame ? S_OK : E_UNEXPECTED;
}

STDMETHODIMP OleSite::GetExtendedControl(IDispatch** out) {
    return NoneWith(out, E_NOTIMPL);
}

STDMETHODIMP OleSite::GetHostInfo(DOCHOSTUIINFO* info) {
    // A structure smaller than the one this code writes into is refused.
    if (!info || info->cbSize < sizeof(DOCHOSTUIINFO)) {
        return E_INVALIDARG;
    }
    // Pages are laid out for the screen's real resolution: the program
    // declares itself DPI-aware, so the system does not stretch its window.
    info->dwFlags = DOCHOSTUIFLAG_DPI_AWARE;
    info->dwDoubleClick = DOCHOSTUIDBLCLK_DEFAULT;
    info->pchHostCss = nullptr;
    info->pchHostNS = nullptr;
    return S_OK;
}

STDMETHODIMP OleSite::GetOptionKeyPath(LPOLESTR* key, DWORD) {
    if (key) {
        *key = nullptr;
    }
    // S_FALSE with a null key: the site gives no registry path of its own.
    return S_FALSE;
}

STDMETHODIMP OleSite::GetDropTarget(IDropTarget*, IDropTarget** out) {
    return NoneWith(out, E_NOTIMPL);
}

STDMETHODIMP OleSite::GetExternal(IDispatch** out) {
    return NoneWith(out, S_FALSE);
}

STDMETHODIMP OleSite::TranslateUrl(DWORD, LPWSTR, LPWSTR* out) {
    return NoneWith(out, S_FALSE);
}

STDMETHODIMP OleSite::FilterDataObject(IDataObject*, IDataObject** out) {
    return NoneWith(out, S_FALSE);
}

STDMETHODIMP OleSite::QueryStatus(const GUID* group, ULONG count, OLECMD commands[], OLECMDTEXT*) {
    // Only the document host's command group is answered; any other group, or none, gets
    // OLECMDERR_E_UNKNOWNGROUP.
    if (!group || *group != kDocHostCommandGroup) {
        return OLECMDERR_E_UNKNOWNGROUP;
    }
    for (ULONG i = 0; commands && i < count; ++i) {
        // Every command in the array is reported: OLECMDID_SHOWSCRIPTERROR as supported and
        // enabled, all others with no flags. A null array leaves the loop at once.
        commands[i].cmdf =
            commands[i].cmdID == OLECMDID_SHOWSCRIPTERROR ? OLECMDF_SUPPORTED | OLECMDF_ENABLED : 0;
    }
    return S_OK;
}

STDMETHODIMP OleSite::Exec(const GUID* group, DWORD id, DWORD, VARIANT*, VARIANT* out) {
    if (!group || *group != kDocHostCommandGroup) {
        return OLECMDERR_E_UNKNOWNGROUP;
    }
    if (id != OLECMDID_SHOWSCRIPTERROR) {
        // Every other prompt of the control stays the control's own.
        return OLECMDERR_E_NOTSUPPORTED;
    }
    // A page's script error: handled here, no box; the page's scripts go on.
    if (out) {
        // The variant is initialised before its type and value are set, so no stale content
        // remains in it.
        VariantInit(out);
        V_VT(out) = VT_BOOL;
        V_BOOL(out) = VARIANT_TRUE;
    }
    return S_OK;
}

} // namespace forms
