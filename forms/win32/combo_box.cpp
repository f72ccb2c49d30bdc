// The drop-down list that picks the language pair.
#include "forms/win32/combo_box.h"

namespace forms {

void TComboBox::Create(const CreateArgs& args) {
    // The window's height includes the dropped-down list.
    CreateArgs withList = args;
    withList.placement.height += ItemHeight * DropDownCount + 2;
    CreateChild(withList, L"COMBOBOX", CBS_DROPDOWNLIST | WS_VSCROLL);
    placement_ = args.placement;
    SendMessageW(hwnd_, CB_SETITEMHEIGHT, 0, args.scale(ItemHeight));
    for (const auto& item : Items) {
        SendMessageW(hwnd_, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(item.c_str()));
    }
    SetItemIndex(InitialIndex);
}

void TComboBox::HandleCommand(WORD notifyCode) {
    if (notifyCode == CBN_SELCHANGE && OnChange) {
        OnChange(this);
    }
}

int TComboBox::ItemIndex() const {
    return static_cast<int>(SendMessageW(hwnd_, CB_GETCURSEL, 0, 0));
}

void TComboBox::SetItemIndex(int index) {
    // -1 (no selection) goes as the all-ones WPARAM the message expects.
    SendMessageW(hwnd_, CB_SETCURSEL, static_cast<WPARAM>(index), 0);
}

} // namespace forms
