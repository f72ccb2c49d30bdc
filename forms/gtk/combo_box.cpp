// The drop-down list that picks the language pair, over GTK.
#include "forms/combo_box.h"

#include "forms/error_boundary.h"
#include "forms/gtk/control_peer.h"
#include "forms/utf8.h"

namespace forms {
namespace {

// Forwards what TComboBox asks to the GTK combo box, and turns the box's "changed" signal into the
// control's OnChange, but only for changes the user makes.
class ComboBoxPeer : public ControlPeer {
  public:
    explicit ComboBoxPeer(TComboBox& combo) : combo_(combo) {}

    // Items are appended in their order, so list index i shows Items[i].
    void Create(const CreateArgs& args) override {
        GtkWidget* box = gtk_combo_box_text_new();
        for (const auto& item : combo_.Items) {
            gtk_combo_box_text_append_text(GTK_COMBO_BOX_TEXT(box), ToUtf8(item).c_str());
        }
        // A list box's width is its place's, as on Windows: a longer entry is
        // cut short with an ellipsis instead of widening the box.
        GList* cells = gtk_cell_layout_get_cells(GTK_CELL_LAYOUT(box));
        for (GList* cell = cells; cell; cell = cell->next) {
            if (GTK_IS_CELL_RENDERER_TEXT(cell->data)) {
                g_object_set(cell->data, "ellipsize", PANGO_ELLIPSIZE_END, "width-chars", 1,
                             nullptr);
            }
        }
        // Only the list is freed; the cell renderers in it stay the box's.
        g_list_free(cells);
        gtk_widget_set_can_focus(box, args.placement.tabStop);
        Place(args, box);
        // The first selection is set before "changed" is connected, so it raises no OnChange; an
        // InitialIndex of -1 leaves nothing selected.
        SetItemIndex(combo_.InitialIndex);
        Connect(box, "changed", G_CALLBACK(&ComboBoxPeer::OnChanged), this);
    }

    // Returns -1 while nothing is selected.
    int ItemIndex() const { return gtk_combo_box_get_active(GTK_COMBO_BOX(widget())); }

    void SetItemIndex(int index) {
        // GTK emits "changed" from inside gtk_combo_box_set_active, so OnChanged sees this flag
        // set and skips the program's own change.
        settingIndex_ = true;
        gtk_combo_box_set_active(GTK_COMBO_BOX(widget()), index);
        settingIndex_ = false;
    }

    std::wstring Text() const override {
        // GTK returns a new string, or nullptr when nothing is selected, which gives an empty
        // text.
        gchar* text = gtk_combo_box_text_get_active_text(GTK_COMBO_BOX_TEXT(widget()));
        std::wstring result = text ? FromUtf8(text) : std::wstring();
        g_free(text);
        return result;
    }

  private:
    static void OnChanged(GtkComboBox* /*box*/, gpointer self) {
        auto* peer = static_cast<ComboBoxPeer*>(self);
        if (peer->settingIndex_) {
            return; // the program's own change is no user's
        }
        TComboBox& combo = peer->combo_;
        // An exception from the handler ends in the error box rather than escaping into GTK's
        // signal emission.
        Guarded([&combo] {
            if (combo.OnChange) {
                combo.OnChange(&combo);
            }
        });
    }

    TComboBox& combo_;
    bool settingIndex_ = false;
};

// This cast holds because the TComboBox constructor always gives the control a ComboBoxPeer.
ComboBoxPeer& PeerOf(const TComboBox& combo) {
    return static_cast<ComboBoxPeer&>(combo.peer());
}

} // namespace

TComboBox::TComboBox() : Control(std::make_unique<ComboBoxPeer>(*this)) {}

int TComboBox::ItemIndex() const {
    return PeerOf(*this).ItemIndex();
}

void TComboBox::SetItemIndex(int index) {
    PeerOf(*this).SetItemIndex(index);
}

} // namespace forms
