// The static text.
#pragma once

#include "forms/win32/control.h"

namespace forms {

// A static text; it takes no focus.
class TLabel : public Control {
  public:
    void Create(const CreateArgs& args) override;
};

} // namespace forms
