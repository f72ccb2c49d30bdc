// The base of the form's controls over GTK.
#include "forms/gtk/control_peer.h"

#include "forms/error.h"
#include "forms/utf8.h"

namespace forms {

// The control owns its peer and forwards handle, placement and text to it.
Control::Control(std::unique_ptr<ControlPeer> peer) : peer_(std::move(peer)) {}

Control::~Control() = default;

NativeWindow Control::handle() const {
    return peer_->widget();
}

const ControlPlacement& Control::placement() const {
    return peer_->placement();
}

std::wstring Control::Text() const {
    return peer_->Text();
}

void Control::SetText(const std::wstring& text) {
    peer_->SetText(text);
}

ControlPeer::~ControlPeer() = default;

bool ControlPeer::Holds(GtkWidget* widget) const {
    GtkWidget* own = widget_.get();
    // False for a null widget and before the widget is made; otherwise true for the widget itself
    // or any widget nested inside it.
    return widget && own && (widget == own || gtk_widget_is_ancestor(widget, own));
}

void ControlPeer::Place(const CreateArgs& args, GtkWidget* widget) {
    if (!widget) {
        throw Error(L"A control could not be made");
    }
    placement_ = args.placement;
    // The control's own reference keeps the widget alive even after its container lets it go.
    widget_ = TakeRef(widget);
    const Scaler& s = args.scale;
    gtk_widget_set_size_request(widget, s(placement_.width), s(placement_.height));
    // With no parent, the caller packs the widget itself, as the form does for its own children.
    if (args.parent) {
        gtk_fixed_put(GTK_FIXED(args.parent), widget, s(placement_.left), s(placement_.top));
    }
    gtk_widget_show(widget);
}

void ControlPeer::Connect(GtkWidget* widget, const char* signal, GCallback callback,
                          gpointer data) {
    // The connection is kept until the peer goes, and is cut then.
    connections_.emplace_back(widget, signal, callback, data);
}

std::string MnemonicText(const std::wstring& text) {
    std::wstring out;
    for (std::size_t i = 0; i < text.size(); ++i) {
        // A "&" as the last character has no key after it and stays a literal "&". Example: "Save
        // && E&xit_" becomes "Save & E_xit__".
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

} // namespace forms
