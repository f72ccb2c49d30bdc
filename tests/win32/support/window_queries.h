#pragma once

#include <windows.h>

#include <string>

namespace testsupport {

// The window's text, whatever its length.
std::wstring WindowText(HWND hwnd);

// The name of the window's class.
std::wstring ClassOf(HWND hwnd);

// The window's rectangle in its parent's client coordinates.
RECT RectInParent(HWND hwnd);

} // namespace testsupport
