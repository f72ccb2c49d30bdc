// The single-line edit box, over GTK.
#pragma once

#include "forms/gtk/control.h"

namespace forms {

// A single-line edit box with no length limit.
class TEdit : public Control {
  public:
    void Create(const CreateArgs& args) override;
    std::wstring Text() const override;
    void SetText(const std::wstring& text) override;
};

} // namespace forms
