// The framed group of radio buttons that picks the direction.
#pragma once

#include "forms/win32/control.h"
#include "forms/win32/window_class.h"

#include <vector>

namespace forms {

// A group box with its caption and a column of radio buttons inside, as a
// dialog has them: the frame and caption are a standard group box, so
// anything that reads the window (accessibility tools among them) finds a
// group with its items. The group is one stop of the tab order: Tab reaches
// its selected item, the arrow keys move between the items. Its own window
// holds the caption as its text and answers WM_SETFONT and WM_GETFONT.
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
    HWND GroupBoxHandle() const { return groupBox_; }

  private:
    LRESULT HandleMessage(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) override;
    void KeepTabStopOnSelection();

    HWND groupBox_ = nullptr;
    std::vector<HWND> buttons_;
    WindowFont font_;
};

} // namespace forms
