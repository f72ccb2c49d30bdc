// The drop-down list that picks the language pair, over GTK.
#pragma once

#include "forms/gtk/control.h"

#include <functional>
#include <string>
#include <vector>

namespace forms {

// A drop-down list the user can only pick from (no typing).
class TComboBox : public Control {
  public:
    void Create(const CreateArgs& args) override;

    // Set before Create.
    std::vector<std::wstring> Items;
    int InitialIndex = 0;

    int ItemIndex() const;
    void SetItemIndex(int index);
    std::wstring Text() const override;

    // Raised when the user changes the selection, by mouse or keyboard.
    std::function<void(TObject* Sender)> OnChange;

  private:
    static void OnChanged(GtkComboBox* box, gpointer self);
    bool settingIndex_ = false;
};

} // namespace forms
