/*
 * Registers a window class, once per process and name, whose procedure passes each message on to
 * the MessageTarget given as the window's creation parameter. TargetWindowClass returns early when
 * the class already exists. TargetWindowProc stores the target pointer in the window's user data
 * at WM_NCCREATE and clears it at WM_NCDESTROY.
 */
#include "forms/window_class.h"

namespace forms {
namespace {

LRESULT CALLBACK TargetWindowProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == WM_NCCREATE) {
        const auto* create = reinterpret_cast<const CREATESTRUCTW*>(lParam);
        SetWindowLongPtrW(hwnd, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(create->lpCreateParams));
    }
    auto* target = reinterpret_cast<MessageTarget*>(GetWindowLongPtrW(hwnd, GWLP_USERDATA));
    if (!target) {
        return DefWindowProcW(hwnd, message, wParam, lParam);
    }
    if (message == WM_NCDESTROY) {
        // Cleared before the last message is forwarded, so nothing after it can reach a target
        // that may be destroyed while handling WM_NCDESTROY.
        SetWindowLongPtrW(hwnd, GWLP_USERDATA, 0);
    }
    return target->HandleMessage(hwnd, message, wParam, lParam);
}

} // namespace

const wchar_t* TargetWindowClass(const wchar_t* name, HBRUSH background, UINT classStyle,
                                 HICON icon) {
    WNDCLASSEXW existing{};
    existing.cbSize = sizeof existing;
    if (GetClassInfoExW(GetModuleHandleW(nullptr), name, &existing)) {
        return name;
    }
    WNDCLASSEXW wc{};
    wc.cbSize = sizeof wc;
    wc.style = classStyle;
    wc.lpfnWndProc = &TargetWindowProc;
    wc.hInstance = GetModuleHandleW(nullptr);
    wc.hCursor = LoadCursorW(nullptr, IDC_ARROW);
    wc.hbrBackground = background;
    wc.hIcon = icon;
    wc.lpszClassName = name;
    RegisterClassExW(&wc);
    return name;
}

} // namespace forms
