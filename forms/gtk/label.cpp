// The static text, over GTK.
#include "forms/gtk/label.h"

namespace forms {

void TLabel::Create(const CreateArgs& args) {
    GtkWidget* label = gtk_label_new(ToUtf8(args.text).c_str());
    gtk_label_set_xalign(GTK_LABEL(label), 0);
    gtk_label_set_yalign(GTK_LABEL(label), 0);
    Place(args, label);
}

std::wstring TLabel::Text() const {
    return FromUtf8(gtk_label_get_text(GTK_LABEL(widget_)));
}

void TLabel::SetText(const std::wstring& text) {
    gtk_label_set_text(GTK_LABEL(widget_), ToUtf8(text).c_str());
}

} // namespace forms
