// The drop-down list that picks the language pair: a standard COMBOBOX window.
#include "forms/combo_box.h"

#include "forms/win32/control_peer.h"

namespace forms {
namespace {

class ComboBoxPeer final : public ControlPeer {
  public:
    explicit ComboBoxPeer(TComboBox& box) : box_(box) {}

    void Create(const CreateArgs& args) override {
        // The window's height includes the dropped-down list.
        CreateArgs withList = args;
        withList.placement.height += kItemHeight * kDropDownCount + 2;
        CreateChild(withList, L"COMBOBOX", CBS_DROPDOWNLIST | WS_VSCROLL);
        placement_ = args.placement;
        SendMessageW(hwnd_, CB_SETITEMHEIGHT, 0, args.scale(kItemHeight));
        for (const auto& item : box_.Items) {
            SendMessageW(hwnd_, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(item.c_str()));
        }
        box_.SetItemIndex(box_.InitialIndex);
    }

    void HandleCommand(WORD notifyCode) override {
        if (notifyCode == CBN_SELCHANGE && box_.OnChange) {
            box_.OnChange(&box_);
        }
    }

  private:
    static constexpr int kItemHeight = 13;   // at 96 pixels per inch
    static constexpr int kDropDownCount = 8; // entries shown when dropped down

    TComboBox& box_;
};

} // namespace

TComboBox::TComboBox() : Control(std::make_unique<ComboBoxPeer>(*this)) {}

int TComboBox::ItemIndex() const {
    return static_cast<int>(SendMessageW(handle(), CB_GETCURSEL, 0, 0));
}

void TComboBox::SetItemIndex(int index) {
    // -1 (no selection) goes as the all-ones WPARAM the message expects.
    SendMessageW(handle(), CB_SETCURSEL, static_cast<WPARAM>(index), 0);
}

} // namespace forms
