// The panel that holds the window's command controls, over GTK.
#pragma once

#include "forms/gtk/control.h"

namespace forms {

// A panel holding other controls in fixed places, with a lowered bevel around
// them. It takes no focus itself; the dialog keys move through its children.
class TPanel : public Control {
  public:
    void Create(const CreateArgs& args) override;
    GtkWidget* ChildArea() const override { return area_; }
    GtkWidget* FocusWidget() const override { return nullptr; }

  private:
    GtkWidget* area_ = nullptr;
};

} // namespace forms
