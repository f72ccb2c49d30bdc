// The single-line edit box, over GTK.
#include "forms/gtk/edit.h"

namespace forms {

void TEdit::Create(const CreateArgs& args) {
    GtkWidget* entry = gtk_entry_new();
    gtk_entry_set_width_chars(GTK_ENTRY(entry), 1); // the place sets the width
    gtk_entry_set_text(GTK_ENTRY(entry), ToUtf8(args.text).c_str());
    gtk_widget_set_can_focus(entry, args.placement.tabStop);
    Place(args, entry);
}

std::wstring TEdit::Text() const {
    return FromUtf8(gtk_entry_get_text(GTK_ENTRY(widget_)));
}

void TEdit::SetText(const std::wstring& text) {
    gtk_entry_set_text(GTK_ENTRY(widget_), ToUtf8(text).c_str());
}

} // namespace forms
