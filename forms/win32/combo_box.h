// The drop-down list that picks the language pair.
#pragma once

#include "forms/win32/control.h"

#include <vector>

namespace forms {

// A drop-down list the user can only pick from (no typing).
class TComboBox : public Control {
  public:
    void Create(const CreateArgs& args) override;
    void HandleCommand(WORD notifyCode) override;

    // Set before Create.
    std::vector<std::wstring> Items;
    int ItemHeight = 13;   // at 96 pixels per inch
    int DropDownCount = 8; // entries shown when dropped down
    int InitialIndex = 0;

    int ItemIndex() const;
    void SetItemIndex(int index);

    // Raised when the user changes the selection, by mouse or keyboard.
    std::function<void(TObject* Sender)> OnChange;
};

} // namespace forms
