// The static text, over GTK.
#include "forms/label.h"

#include "forms/gtk/control_peer.h"
#include "forms/utf8.h"

namespace forms {
namespace {

class LabelPeer : public ControlPeer {
  public:
    void Create(const CreateArgs& args) override {
        GtkWidget* label = gtk_label_new(ToUtf8(args.text).c_str());
        // Alignment 0 on both axes keeps the text at the top-left of the space Place gives the
        // widget, instead of GTK's default centring.
        gtk_label_set_xalign(GTK_LABEL(label), 0);
        gtk_label_set_yalign(GTK_LABEL(label), 0);
        Place(args, label);
    }
    // Reads the text back from the widget, so it reflects the latest SetText.
    std::wstring Text() const override { return FromUtf8(gtk_label_get_text(GTK_LABEL(widget()))); }
    void SetText(const std::wstring& text) override {
        gtk_label_set_text(GTK_LABEL(widget()), ToUtf8(text).c_str());
    }
    // No widget to focus, as a label takes no focus.
    GtkWidget* FocusWidget() const override { return nullptr; }
};

} // namespace

TLabel::TLabel() : Control(std::make_unique<LabelPeer>()) {}

} // namespace forms
