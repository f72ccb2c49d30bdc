// The single-line edit box.
#pragma once

#include "forms/control.h"

namespace forms {

// A single-line edit box with no length limit.
class TEdit : public Control {
  public:
    TEdit();
};

} // namespace forms
