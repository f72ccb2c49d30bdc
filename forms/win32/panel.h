// The panel that holds the window's command controls.
#pragma once

#include "forms/win32/control.h"
#include "forms/win32/window_class.h"

namespace forms {

// A panel holding other controls, with a lowered outer bevel. It takes no
// focus itself; the dialog keys move through its children, and their
// notifications go on to the panel's parent.
class TPanel : public Control, private MessageTarget {
  public:
    void Create(const CreateArgs& args) override;

  private:
    LRESULT HandleMessage(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) override;

    WindowFont font_;
};

} // namespace forms
