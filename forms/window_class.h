#pragma once

#include <windows.h>

namespace forms {

// A window whose messages go to a C++ object. The object is stored in the
// window's user data at creation; messages before that go to DefWindowProc.
class MessageTarget {
  public:
    virtual ~MessageTarget() = default;
    virtual LRESULT HandleMessage(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) = 0;
};

// Registers (once per process) a window class whose procedure forwards to the
// MessageTarget passed as the creation parameter, and returns its name.
const wchar_t* TargetWindowClass(const wchar_t* name, HBRUSH background, UINT classStyle = 0,
                                 HICON icon = nullptr);

} // namespace forms
