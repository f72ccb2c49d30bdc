// The static text, over GTK.
#pragma once

#include "forms/gtk/control.h"

namespace forms {

// A static text; it takes no focus.
class TLabel : public Control {
  public:
    void Create(const CreateArgs& args) override;
    std::wstring Text() const override;
    void SetText(const std::wstring& text) override;
    GtkWidget* FocusWidget() const override { return nullptr; }
};

} // namespace forms
