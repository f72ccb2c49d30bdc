#pragma once

#include "forms/control.h"
#include "forms/window_class.h"

#include <vector>

namespace forms {

// A framed group of radio buttons in one column with a caption. The group is
// one stop of the tab order: Tab reaches its selected item, the arrow keys
// move between the items.
class TRadioGroup : public Control, private MessageTarget {
  public:
    void Create(const CreateArgs& args) override;

    // Set before Create.
    std::vector<std::wstring> Items;
    int InitialIndex = -1;

    int ItemIndex() const;
    void SetItemIndex(int index);
    // Changes the text of an item; the selected index stays as it is.
    void SetItemText(int index, const std::wstring& text);
    std::wstring ItemText(int index) const;
    HWND ItemHandle(int index) const;

  private:
    LRESULT HandleMessage(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) override;
    void Paint(HWND hwnd);
    void KeepTabStopOnSelection();

    std::vector<HWND> buttons_;
    HFONT font_ = nullptr;
};

} // namespace forms
