// The drop-down list that picks the language pair, over GTK.
#include "forms/gtk/combo_box.h"

#include "forms/gtk/error_boundary.h"

namespace forms {

void TComboBox::Create(const CreateArgs& args) {
    GtkWidget* box = gtk_combo_box_text_new();
    for (const auto& item : Items) {
        gtk_combo_box_text_append_text(GTK_COMBO_BOX_TEXT(box), ToUtf8(item).c_str());
    }
    // A list box's width is its place's, as on Windows: a longer entry is
    // cut short with an ellipsis instead of widening the box.
    GList* cells = gtk_cell_layout_get_cells(GTK_CELL_LAYOUT(box));
    for (GList* cell = cells; cell; cell = cell->next) {
        if (GTK_IS_CELL_RENDERER_TEXT(cell->data)) {
            g_object_set(cell->data, "ellipsize", PANGO_ELLIPSIZE_END, "width-chars", 1, nullptr);
        }
    }
    g_list_free(cells);
    gtk_widget_set_can_focus(box, args.placement.tabStop);
    Place(args, box);
    SetItemIndex(InitialIndex);
    Connect(widget_, "changed", G_CALLBACK(&TComboBox::OnChanged));
}

int TComboBox::ItemIndex() const {
    return gtk_combo_box_get_active(GTK_COMBO_BOX(widget_));
}

void TComboBox::SetItemIndex(int index) {
    settingIndex_ = true;
    gtk_combo_box_set_active(GTK_COMBO_BOX(widget_), index);
    settingIndex_ = false;
}

std::wstring TComboBox::Text() const {
    gchar* text = gtk_combo_box_text_get_active_text(GTK_COMBO_BOX_TEXT(widget_));
    std::wstring result = text ? FromUtf8(text) : std::wstring();
    g_free(text);
    return result;
}

void TComboBox::OnChanged(GtkComboBox* /*box*/, gpointer self) {
    auto* combo = static_cast<TComboBox*>(self);
    if (combo->settingIndex_) {
        return; // the program's own change is no user's
    }
    Guarded([combo] {
        if (combo->OnChange) {
            combo->OnChange(combo);
        }
    });
}

} // namespace forms
