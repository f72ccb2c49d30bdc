/*
 * Small window queries for the tests: a window's text, its class name and its rectangle in its
 * parent.
 */
#include "tests/win32/support/window_queries.h"

namespace testsupport {

std::wstring WindowText(HWND hwnd) {
    const int length = GetWindowTextLengthW(hwnd);
    std::wstring text(static_cast<std::size_t>(length) + 1, L'\0');
    // The buffer has room for the NUL, and the string is cut to the count GetWindowTextW returns,
    // which may be shorter than the length first reported.
    text.resize(static_cast<std::size_t>(GetWindowTextW(hwnd, text.data(), length + 1)));
    return text;
}

std::wstring ClassOf(HWND hwnd) {
    wchar_t name[256] = {};
    GetClassNameW(hwnd, name, 256);
    return name;
}

RECT RectInParent(HWND hwnd) {
    RECT r;
    GetWindowRect(hwnd, &r);
    // A RECT is two POINTs; a window without a parent maps to the desktop, so the rectangle stays
    // in screen coordinates.
    MapWindowPoints(nullptr, GetParent(hwnd), reinterpret_cast<POINT*>(&r), 2);
    return r;
}

} // namespace testsupport
