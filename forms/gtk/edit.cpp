// The single-line edit box, over GTK.
#include "forms/edit.h"

#include "forms/gtk/control_peer.h"
#include "forms/utf8.h"

namespace forms {
namespace {

// GTK_ENTRY_BUFFER_MAX_SIZE: what a GtkEntry holds at most, in characters.
constexpr std::size_t kEntryLimit = 65535;

// GTK's entry holds at most 65,535 characters; a longer text put in by the
// program is kept whole and given back whole for as long as the user leaves
// the box as it is (it shows the text's start).
class EditPeer : public ControlPeer {
  public:
    void Create(const CreateArgs& args) override {
        GtkWidget* entry = gtk_entry_new();
        gtk_entry_set_width_chars(GTK_ENTRY(entry), 1); // the place sets the width
        gtk_widget_set_can_focus(entry, args.placement.tabStop);
        Place(args, entry);
        Connect(entry, "changed", G_CALLBACK(&EditPeer::OnChanged), this);
        SetText(args.text);
    }

    std::wstring Text() const override {
        if (!whole_.empty()) {
            return whole_;
        }
        return FromUtf8(gtk_entry_get_text(GTK_ENTRY(widget())));
    }

    void SetText(const std::wstring& text) override {
        settingText_ = true;
        if (text.size() > kEntryLimit) {
            whole_ = text;
            gtk_entry_set_text(GTK_ENTRY(widget()), ToUtf8(text.substr(0, kEntryLimit)).c_str());
        } else {
            whole_.clear();
            gtk_entry_set_text(GTK_ENTRY(widget()), ToUtf8(text).c_str());
        }
        settingText_ = false;
    }

  private:
    static void OnChanged(GtkEditable* /*editable*/, gpointer self) {
        auto* edit = static_cast<EditPeer*>(self);
        if (!edit->settingText_) {
            edit->whole_.clear(); // the user's edit: the box holds the text now
        }
    }

    std::wstring whole_; // the whole text while the entry shows only its start
    bool settingText_ = false;
};

} // namespace

TEdit::TEdit() : Control(std::make_unique<EditPeer>()) {}

} // namespace forms
