// The static text.
#pragma once

#include "forms/control.h"

namespace forms {

// A static text; it takes no focus.
class TLabel : public Control {
  public:
    TLabel();
};

} // namespace forms
