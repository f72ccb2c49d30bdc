// The push button, over GTK.
#include "forms/button.h"

#include "forms/error_boundary.h"
#include "forms/gtk/control_peer.h"
#include "forms/utf8.h"

namespace forms {
namespace {

// Makes the GTK button for TButton, keeps its label as mnemonic text (an underscore marks the
// access key), and passes each click to the button's OnClick.
class ButtonPeer : public ControlPeer {
  public:
    explicit ButtonPeer(TButton& button) : button_(button) {}

    void Create(const CreateArgs& args) override {
        GtkWidget* button = gtk_button_new_with_mnemonic(MnemonicText(args.text).c_str());
        gtk_widget_set_can_focus(button, args.placement.tabStop);
        // GTK lets only a widget marked can-default become the window's default, so the mark comes
        // before the grab below.
        if (button_.Default) {
            gtk_widget_set_can_default(button, TRUE);
        }
        Place(args, button);
        Connect(button, "clicked", G_CALLBACK(&ButtonPeer::OnClicked), this);
        Connect(button, "mnemonic-activate", G_CALLBACK(&ButtonPeer::OnAccessKey), this);
        // After Place, so the button is already in its window when it becomes that window's
        // default.
        if (button_.Default) {
            gtk_widget_grab_default(button);
        }
    }

    std::wstring Text() const override {
        // Before Create there is no widget, and the text is empty.
        const gchar* label = widget() ? gtk_button_get_label(GTK_BUTTON(widget())) : nullptr;
        return label ? FromUtf8(label) : std::wstring();
    }

    void SetText(const std::wstring& text) override {
        gtk_button_set_label(GTK_BUTTON(widget()), MnemonicText(text).c_str());
    }

  private:
    static gboolean OnAccessKey(GtkWidget* button, gboolean /*groupCycling*/, gpointer /*self*/) {
        // At once: GTK's own activation shows the button pressed and clicks it a
        // quarter of a second later.
        gtk_button_clicked(GTK_BUTTON(button));
        return TRUE;
    }

    static void OnClicked(GtkButton* /*button*/, gpointer self) {
        TButton& button = static_cast<ButtonPeer*>(self)->button_;
        // Whatever OnClick throws ends at the error boundary rather than passing through GTK's C
        // callback; a button with no OnClick does nothing.
        Guarded([&button] {
            if (button.OnClick) {
                button.OnClick(&button);
            }
        });
    }

    TButton& button_;
};

} // namespace

TButton::TButton() : Control(std::make_unique<ButtonPeer>(*this)) {}

} // namespace forms
