/*
 * Creates a plain overlapped top-level window whose class uses the default window procedure, so it
 * does nothing by itself, optionally shows it, and destroys it with the object.
 */
#include "tests/win32/support/plain_window.h"

namespace testsupport {

PlainWindow::PlainWindow(const wchar_t* title, int left, int top, int width, int height,
                         bool shown) {
    WNDCLASSW wc{};
    wc.lpfnWndProc = DefWindowProcW;
    wc.hInstance = GetModuleHandleW(nullptr);
    wc.lpszClassName = L"TestPlainWindow";
    RegisterClassW(&wc); // once per process; later calls find it registered
    hwnd = CreateWindowExW(0, wc.lpszClassName, title, WS_OVERLAPPEDWINDOW, left, top, width,
                           height, nullptr, nullptr, wc.hInstance, nullptr);
    if (shown) {
        ShowWindow(hwnd, SW_SHOWNORMAL);
    }
}

PlainWindow::~PlainWindow() {
    DestroyWindow(hwnd);
}

} // namespace testsupport
