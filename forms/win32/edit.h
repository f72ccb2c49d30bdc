// The single-line edit box.
#pragma once

#include "forms/win32/control.h"

namespace forms {

// A single-line edit box with no length limit.
class TEdit : public Control {
  public:
    void Create(const CreateArgs& args) override;
};

} // namespace forms
