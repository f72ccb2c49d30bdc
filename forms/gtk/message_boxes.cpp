// The standard error box, the simple message box and the boxes with 8-bit text, over GTK.
#include "forms/message_boxes.h"

#include "forms/gtk/message_box_shower.h"

#include "forms/ansi_text.h"
#include "forms/error_text.h"
#include "forms/utf8.h"

namespace forms {
namespace {

// The dialog blocks input to its owner while it runs, and it is destroyed together with the owner
// if the owner goes first.
constexpr auto kModalToOwner =
    static_cast<GtkDialogFlags>(GTK_DIALOG_MODAL | GTK_DIALOG_DESTROY_WITH_PARENT);

void ShowModal(const MessageBoxCall& call) {
    // Only a GtkWindow can be a dialog's parent, so a null owner or any other kind of widget gives
    // a box with no parent.
    GtkWindow* parent = call.owner && GTK_IS_WINDOW(call.owner) ? GTK_WINDOW(call.owner) : nullptr;
    // The text is passed through "%s", so a '%' in it is shown as it is and is not read as a
    // format directive.
    GtkWidget* box = gtk_message_dialog_new(parent, kModalToOwner, call.type, GTK_BUTTONS_OK, "%s",
                                            call.text.c_str());
    gtk_window_set_title(GTK_WINDOW(box), call.caption.c_str());
    if (call.centredOnScreen) {
        gtk_window_set_position(GTK_WINDOW(box), GTK_WIN_POS_CENTER_ALWAYS);
    }
    gtk_dialog_set_default_response(GTK_DIALOG(box), GTK_RESPONSE_OK);
    // gtk_dialog_run blocks until the box is answered. The box is destroyed right after that, so
    // each call shows and frees its own dialog.
    gtk_dialog_run(GTK_DIALOG(box));
    gtk_widget_destroy(box);
}

// Starts as the real dialog. SetMessageBoxShower swaps it, and every public function below reaches
// GTK only through Show.
MessageBoxShower shower = &ShowModal;

void Show(const MessageBoxCall& call) {
    shower(call);
}

// Lines end in LF in GTK's labels.
std::string WithoutCarriageReturns(std::string text) {
    std::string out;
    out.reserve(text.size());
    // Every '\r' is dropped, so "a\r\nb" becomes "a\nb" and a lone CR disappears.
    for (char c : text) {
        if (c != '\r') {
            out.push_back(c);
        }
    }
    return out;
}

} // namespace

void SetMessageBoxShower(MessageBoxShower replacement) {
    // A null replacement brings back ShowModal, so Show never calls through a null pointer.
    shower = replacement ? replacement : &ShowModal;
}

void ShowErrorBox(GtkWidget* owner, const std::wstring& message, const std::wstring& title) {
    Show({owner, ToUtf8(title), WithoutCarriageReturns(ToUtf8(ErrorBoxText(message))),
          GTK_MESSAGE_ERROR, false});
}

void ShowSimpleMessage(GtkWidget* owner, const std::wstring& text, const std::wstring& title) {
    Show({owner, ToUtf8(title), WithoutCarriageReturns(ToUtf8(text)), GTK_MESSAGE_OTHER, true});
}

void ShowAnsiMessageBox(GtkWidget* owner, const std::string& text, const char* caption,
                        MessageIcon icon) {
    // Information gets the info icon, and any other MessageIcon value gets the error icon.
    Show({owner, ToUtf8(FromAnsi(caption)), WithoutCarriageReturns(ToUtf8(FromAnsi(text))),
          icon == MessageIcon::Information ? GTK_MESSAGE_INFO : GTK_MESSAGE_ERROR, false});
}

} // namespace forms
