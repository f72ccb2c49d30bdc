// The drop-down list that picks the language pair.
#pragma once

#include "forms/control.h"

#include <functional>
#include <string>
#include <vector>

namespace forms {

// A drop-down list the user can only pick from (no typing). Text() is the
// picked item's text.
class TComboBox : public Control {
  public:
    TComboBox();

    // Set before the list is added to the form.
    std::vector<std::wstring> Items;
    int InitialIndex = 0;

    int ItemIndex() const;
    // Picks an item from code; raises no OnChange.
    void SetItemIndex(int index);

    // Raised when the user changes the selection, by mouse or keyboard.
    std::function<void(TObject* Sender)> OnChange;
};

} // namespace forms
