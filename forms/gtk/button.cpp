// The push button, over GTK.
#include "forms/gtk/button.h"

#include "forms/gtk/error_boundary.h"

namespace forms {

std::string MnemonicText(const std::wstring& text) {
    std::wstring out;
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] == L'&' && i + 1 < text.size()) {
            ++i;
            out.push_back(text[i] == L'&' ? L'&' : L'_');
            if (text[i] != L'&') {
                out.push_back(text[i]);
            }
        } else if (text[i] == L'_') {
            out.append(L"__");
        } else {
            out.push_back(text[i]);
        }
    }
    return ToUtf8(out);
}

void TButton::Create(const CreateArgs& args) {
    GtkWidget* button = gtk_button_new_with_mnemonic(MnemonicText(args.text).c_str());
    gtk_widget_set_can_focus(button, args.placement.tabStop);
    if (Default) {
        gtk_widget_set_can_default(button, TRUE);
    }
    Place(args, button);
    Connect(widget_, "clicked", G_CALLBACK(&TButton::OnClicked));
    Connect(widget_, "mnemonic-activate", G_CALLBACK(&TButton::OnAccessKey));
    if (Default) {
        gtk_widget_grab_default(widget_);
    }
}

std::wstring TButton::Text() const {
    const gchar* label = widget_ ? gtk_button_get_label(GTK_BUTTON(widget_)) : nullptr;
    return label ? FromUtf8(label) : std::wstring();
}

void TButton::SetText(const std::wstring& text) {
    gtk_button_set_label(GTK_BUTTON(widget_), MnemonicText(text).c_str());
}

gboolean TButton::OnAccessKey(GtkWidget* button, gboolean /*groupCycling*/, gpointer /*self*/) {
    // At once: GTK's own activation shows the button pressed and clicks it a
    // quarter of a second later.
    gtk_button_clicked(GTK_BUTTON(button));
    return TRUE;
}

void TButton::OnClicked(GtkButton* /*button*/, gpointer self) {
    auto* button = static_cast<TButton*>(self);
    Guarded([button] {
        if (button->OnClick) {
            button->OnClick(button);
        }
    });
}

} // namespace forms
