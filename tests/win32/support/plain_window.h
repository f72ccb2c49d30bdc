#pragma once

#include <windows.h>

namespace testsupport {

// An ordinary top-level window of the test's own, with nothing in it:
// something to minimise, or to stand in front of another window.
class PlainWindow {
  public:
    PlainWindow(const wchar_t* title, int left, int top, int width, int height, bool shown);
    ~PlainWindow();
    PlainWindow(const PlainWindow&) = delete;
    PlainWindow& operator=(const PlainWindow&) = delete;

    HWND hwnd = nullptr;
};

} // namespace testsupport
