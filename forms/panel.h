// The panel that holds the window's command controls.
#pragma once

#include "forms/control.h"

namespace forms {

// A panel holding other controls in fixed places, with a lowered bevel. It
// takes no focus itself; the dialog keys move through its children.
class TPanel : public Control {
  public:
    TPanel();
};

} // namespace forms
