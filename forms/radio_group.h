// The framed group of radio buttons that picks the direction.
#pragma once

#include "forms/control.h"

#include <string>
#include <vector>

namespace forms {

// A frame with its caption (the control's text) and a column of radio
// buttons inside. The group is one stop of the tab order: Tab reaches its
// selected item, the arrow keys move between the items.
class TRadioGroup : public Control {
  public:
    TRadioGroup();

    // Set before the group is added to the form.
    std::vector<std::wstring> Items;
    int InitialIndex = -1;

    // The selected item, -1 for none.
    int ItemIndex() const;
    void SetItemIndex(int index);
    // Changes the text of an item; the selected index stays as it is.
    void SetItemText(int index, const std::wstring& text);
    std::wstring ItemText(int index) const;
    // An item's own window or widget.
    NativeWindow ItemHandle(int index) const;
};

} // namespace forms
