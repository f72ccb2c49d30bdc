/*
 * Creates a child window that holds other controls, draws a sunken edge around its client area,
 * and passes its children's notifications and colour requests up to its own parent.
 */
#include "forms/panel.h"

namespace forms {

// The placement is stored unscaled and converted through args.scale when the window is created.
// WS_EX_CONTROLPARENT lets dialog keyboard navigation such as Tab move into the panel's children.
void TPanel::Create(const CreateArgs& args) {
    id_ = args.id;
    placement_ = args.placement;
    const auto& p = args.placement;
    const wchar_t* cls = TargetWindowClass(L"TranslatorPanel", GetSysColorBrush(COLOR_BTNFACE),
                                           CS_HREDRAW | CS_VREDRAW);
    hwnd_ = CreateWindowExW(
        WS_EX_CONTROLPARENT, cls, L"", WS_CHILD | WS_VISIBLE | WS_CLIPCHILDREN | WS_CLIPSIBLINGS,
        args.scale(p.left), args.scale(p.top), args.scale(p.width), args.scale(p.height),
        args.parent, reinterpret_cast<HMENU>(static_cast<INT_PTR>(args.id)),
        GetModuleHandleW(nullptr), static_cast<MessageTarget*>(this));
}

LRESULT TPanel::HandleMessage(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
    case WM_COMMAND:
    case WM_NOTIFY:
    case WM_CTLCOLORSTATIC:
    case WM_CTLCOLORBTN:
    case WM_CTLCOLOREDIT:
    case WM_CTLCOLORLISTBOX:
    case WM_MEASUREITEM:
    case WM_DRAWITEM:
        // Controls send these messages to their immediate parent, the panel. Forwarding them lets
        // the parent handle them as if the controls were its own, and its answer is returned as
        // the result.
        return SendMessageW(GetParent(hwnd), message, wParam, lParam);
    case WM_PAINT: {
        PAINTSTRUCT ps;
        const HDC dc = BeginPaint(hwnd, &ps);
        RECT r;
        GetClientRect(hwnd, &r);
        DrawEdge(dc, &r, BDR_SUNKENOUTER, BF_RECT);
        EndPaint(hwnd, &ps);
        return 0;
    }
    default:
        return DefWindowProcW(hwnd, message, wParam, lParam);
    }
}

} // namespace forms
