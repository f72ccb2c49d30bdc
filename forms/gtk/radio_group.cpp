// The framed group of radio buttons that picks the direction, over GTK.
#include "forms/radio_group.h"

#include "forms/gtk/control_peer.h"
#include "forms/utf8.h"

namespace forms {
namespace {

// The frame with its caption and the items in the same places as the Windows
// build's group box: the frame lies under the items.
class RadioGroupPeer : public ControlPeer {
  public:
    explicit RadioGroupPeer(TRadioGroup& group) : group_(group) {}

    void Create(const CreateArgs& args) override {
        GtkWidget* area = gtk_fixed_new();
        Place(args, area);
        const auto& p = args.placement;
        const Scaler& s = args.scale;

        frame_ = gtk_frame_new(nullptr);
        GtkWidget* caption = gtk_label_new_with_mnemonic(MnemonicText(args.text).c_str());
        gtk_frame_set_label_widget(GTK_FRAME(frame_), caption);
        gtk_widget_set_size_request(frame_, s(p.width), s(p.height));
        gtk_fixed_put(GTK_FIXED(area), frame_, 0, 0);
        gtk_widget_show_all(frame_);
        // The items lie beside the frame, not in it: the area that holds them
        // is the group a screen reader names when it reads an item.
        atk_object_set_name(gtk_widget_get_accessible(area),
                            gtk_frame_get_label(GTK_FRAME(frame_)));

        // Items share the room below the caption line evenly, in one column.
        const std::vector<std::wstring>& items = group_.Items;
        const int lineHeight = 13;
        const int itemCount = static_cast<int>(items.size());
        const int room = p.height - lineHeight - 5;
        const int itemHeight = itemCount > 0 ? room / itemCount : 0;
        const int top = lineHeight + 1 + (itemCount > 0 ? (room % itemCount) / 2 : 0);
        none_ = TakeRef(gtk_radio_button_new(nullptr));
        for (int i = 0; i < itemCount; ++i) {
            GtkWidget* button = gtk_radio_button_new_with_mnemonic_from_widget(
                GTK_RADIO_BUTTON(none_.get()),
                MnemonicText(items[static_cast<std::size_t>(i)]).c_str());
            gtk_widget_set_can_focus(button, args.placement.tabStop);
            gtk_widget_set_size_request(button, s(p.width - 16), s(itemHeight));
            gtk_fixed_put(GTK_FIXED(area), button, s(8), s(top + i * itemHeight));
            gtk_widget_show(button);
            buttons_.push_back(button);
        }
        SetItemIndex(group_.InitialIndex);
    }

    std::wstring Text() const override {
        const gchar* text = gtk_frame_get_label(GTK_FRAME(frame_));
        return text ? FromUtf8(text) : std::wstring();
    }

    int ItemIndex() const {
        for (std::size_t i = 0; i < buttons_.size(); ++i) {
            if (gtk_toggle_button_get_active(GTK_TOGGLE_BUTTON(buttons_[i]))) {
                return static_cast<int>(i);
            }
        }
        return -1;
    }

    void SetItemIndex(int index) {
        GtkWidget* button = index >= 0 && static_cast<std::size_t>(index) < buttons_.size()
                                ? buttons_[static_cast<std::size_t>(index)]
                                : none_.get();
        gtk_toggle_button_set_active(GTK_TOGGLE_BUTTON(button), TRUE);
    }

    GtkWidget* ItemHandle(int index) const { return buttons_.at(static_cast<std::size_t>(index)); }

    GtkWidget* FocusWidget() const override {
        const int index = ItemIndex();
        if (index >= 0) {
            return buttons_[static_cast<std::size_t>(index)];
        }
        return buttons_.empty() ? nullptr : buttons_.front();
    }

  private:
    TRadioGroup& group_;
    GtkWidget* frame_ = nullptr;      // owned by the area
    ObjectRef<GtkWidget> none_;       // checked when no item is: GTK's groups always have one
    std::vector<GtkWidget*> buttons_; // owned by the area
};

RadioGroupPeer& PeerOf(const TRadioGroup& group) {
    return static_cast<RadioGroupPeer&>(group.peer());
}

} // namespace

TRadioGroup::TRadioGroup() : Control(std::make_unique<RadioGroupPeer>(*this)) {}

int TRadioGroup::ItemIndex() const {
    return PeerOf(*this).ItemIndex();
}

void TRadioGroup::SetItemIndex(int index) {
    PeerOf(*this).SetItemIndex(index);
}

void TRadioGroup::SetItemText(int index, const std::wstring& text) {
    gtk_button_set_label(GTK_BUTTON(ItemHandle(index)), MnemonicText(text).c_str());
}

std::wstring TRadioGroup::ItemText(int index) const {
    const gchar* label = gtk_button_get_label(GTK_BUTTON(ItemHandle(index)));
    return label ? FromUtf8(label) : std::wstring();
}

NativeWindow TRadioGroup::ItemHandle(int index) const {
    return PeerOf(*this).ItemHandle(index);
}

} // namespace forms
