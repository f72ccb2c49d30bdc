// The framed group of radio buttons that picks the direction, over GTK.
#include "forms/gtk/radio_group.h"

#include "forms/gtk/button.h"

namespace forms {

TRadioGroup::~TRadioGroup() {
    if (none_) {
        g_object_unref(none_);
    }
}

void TRadioGroup::Create(const CreateArgs& args) {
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

    // Items share the room below the caption line evenly, in one column.
    const int lineHeight = 13;
    const int itemCount = static_cast<int>(Items.size());
    const int room = p.height - lineHeight - 5;
    const int itemHeight = itemCount > 0 ? room / itemCount : 0;
    const int top = lineHeight + 1 + (itemCount > 0 ? (room % itemCount) / 2 : 0);
    none_ = GTK_WIDGET(g_object_ref_sink(gtk_radio_button_new(nullptr)));
    for (int i = 0; i < itemCount; ++i) {
        GtkWidget* button = gtk_radio_button_new_with_mnemonic_from_widget(
            GTK_RADIO_BUTTON(none_), MnemonicText(Items[static_cast<std::size_t>(i)]).c_str());
        gtk_widget_set_can_focus(button, args.placement.tabStop);
        gtk_widget_set_size_request(button, s(p.width - 16), s(itemHeight));
        gtk_fixed_put(GTK_FIXED(area), button, s(8), s(top + i * itemHeight));
        gtk_widget_show(button);
        buttons_.push_back(button);
    }
    SetItemIndex(InitialIndex);
}

std::wstring TRadioGroup::Text() const {
    const gchar* text = gtk_frame_get_label(GTK_FRAME(frame_));
    return text ? FromUtf8(text) : std::wstring();
}

int TRadioGroup::ItemIndex() const {
    for (std::size_t i = 0; i < buttons_.size(); ++i) {
        if (gtk_toggle_button_get_active(GTK_TOGGLE_BUTTON(buttons_[i]))) {
            return static_cast<int>(i);
        }
    }
    return -1;
}

void TRadioGroup::SetItemIndex(int index) {
    GtkWidget* button = index >= 0 && static_cast<std::size_t>(index) < buttons_.size()
                            ? buttons_[static_cast<std::size_t>(index)]
                            : none_;
    gtk_toggle_button_set_active(GTK_TOGGLE_BUTTON(button), TRUE);
}

void TRadioGroup::SetItemText(int index, const std::wstring& text) {
    gtk_button_set_label(GTK_BUTTON(ItemHandle(index)), MnemonicText(text).c_str());
}

std::wstring TRadioGroup::ItemText(int index) const {
    const gchar* label = gtk_button_get_label(GTK_BUTTON(ItemHandle(index)));
    return label ? FromUtf8(label) : std::wstring();
}

GtkWidget* TRadioGroup::ItemHandle(int index) const {
    return buttons_.at(static_cast<std::size_t>(index));
}

GtkWidget* TRadioGroup::FocusWidget() const {
    const int index = ItemIndex();
    if (index >= 0) {
        return buttons_[static_cast<std::size_t>(index)];
    }
    return buttons_.empty() ? nullptr : buttons_.front();
}

} // namespace forms
