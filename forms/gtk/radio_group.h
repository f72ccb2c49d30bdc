// The framed group of radio buttons that picks the direction, over GTK.
#pragma once

#include "forms/gtk/control.h"

#include <string>
#include <vector>

namespace forms {

// A frame with its caption and a column of radio buttons inside, in the same
// places as the Windows build's group box: the frame lies under the items.
// The group is one stop of the tab order: Tab reaches its selected item, the
// arrow keys move between the items.
class TRadioGroup : public Control {
  public:
    ~TRadioGroup() override;
    void Create(const CreateArgs& args) override;
    std::wstring Text() const override;

    // Set before Create.
    std::vector<std::wstring> Items;
    int InitialIndex = -1;

    int ItemIndex() const;
    void SetItemIndex(int index);
    // Changes the text of an item; the selected index stays as it is.
    void SetItemText(int index, const std::wstring& text);
    std::wstring ItemText(int index) const;
    GtkWidget* ItemHandle(int index) const;
    GtkWidget* FocusWidget() const override;

  private:
    GtkWidget* frame_ = nullptr;
    GtkWidget* none_ = nullptr; // checked when no item is: GTK's groups always have one
    std::vector<GtkWidget*> buttons_;
};

} // namespace forms
