// The single-line edit box, over GTK.
#include "forms/gtk/edit.h"

namespace forms {
namespace {

// GTK_ENTRY_BUFFER_MAX_SIZE: what a GtkEntry holds at most, in characters.
constexpr std::size_t kEntryLimit = 65535;

} // namespace

void TEdit::Create(const CreateArgs& args) {
    GtkWidget* entry = gtk_entry_new();
    gtk_entry_set_width_chars(GTK_ENTRY(entry), 1); // the place sets the width
    gtk_widget_set_can_focus(entry, args.placement.tabStop);
    Place(args, entry);
    Connect(widget_, "changed", G_CALLBACK(&TEdit::OnChanged));
    SetText(args.text);
}

std::wstring TEdit::Text() const {
    if (!whole_.empty()) {
        return whole_;
    }
    return FromUtf8(gtk_entry_get_text(GTK_ENTRY(widget_)));
}

void TEdit::SetText(const std::wstring& text) {
    settingText_ = true;
    if (text.size() > kEntryLimit) {
        whole_ = text;
        gtk_entry_set_text(GTK_ENTRY(widget_), ToUtf8(text.substr(0, kEntryLimit)).c_str());
    } else {
        whole_.clear();
        gtk_entry_set_text(GTK_ENTRY(widget_), ToUtf8(text).c_str());
    }
    settingText_ = false;
}

void TEdit::OnChanged(GtkEditable* /*editable*/, gpointer self) {
    auto* edit = static_cast<TEdit*>(self);
    if (!edit->settingText_) {
        edit->whole_.clear(); // the user's edit: the box holds the text now
    }
}

} // namespace forms
