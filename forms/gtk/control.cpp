// The base of the form's controls over GTK.
#include "forms/gtk/control.h"

#include "forms/error.h"

#include <cstdint>

namespace forms {

Control::~Control() {
    for (GtkWidget* inner : inner_) {
        g_signal_handlers_disconnect_matched(inner, G_SIGNAL_MATCH_DATA, 0, 0, nullptr, nullptr,
                                             this);
        g_object_unref(inner);
    }
    if (widget_) {
        g_signal_handlers_disconnect_matched(widget_, G_SIGNAL_MATCH_DATA, 0, 0, nullptr, nullptr,
                                             this);
        g_object_unref(widget_);
    }
}

bool Control::Holds(GtkWidget* widget) const {
    return widget && widget_ && (widget == widget_ || gtk_widget_is_ancestor(widget, widget_));
}

void Control::Place(const CreateArgs& args, GtkWidget* widget) {
    if (!widget) {
        throw Error(L"A control could not be made");
    }
    placement_ = args.placement;
    widget_ = GTK_WIDGET(g_object_ref_sink(widget));
    const Scaler& s = args.scale;
    gtk_widget_set_size_request(widget_, s(placement_.width), s(placement_.height));
    if (args.parent) {
        gtk_fixed_put(GTK_FIXED(args.parent), widget_, s(placement_.left), s(placement_.top));
    }
    gtk_widget_show(widget_);
}

void Control::Connect(GtkWidget* widget, const char* signal, GCallback callback) {
    // Signals of inner widgets are cut with the wrapper too: every handler
    // takes the wrapper as its data.
    g_signal_connect(widget, signal, callback, this);
    if (widget != widget_) {
        inner_.push_back(GTK_WIDGET(g_object_ref(widget)));
    }
}

std::string ToUtf8(const std::wstring& text) {
    std::string out;
    out.reserve(text.size());
    for (wchar_t wc : text) {
        auto c = static_cast<std::uint32_t>(wc);
        if (c > 0x10FFFF || (c >= 0xD800 && c <= 0xDFFF)) {
            c = 0xFFFD;
        }
        if (c < 0x80) {
            out.push_back(static_cast<char>(c));
        } else if (c < 0x800) {
            out.push_back(static_cast<char>(0xC0 | (c >> 6)));
            out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
        } else if (c < 0x10000) {
            out.push_back(static_cast<char>(0xE0 | (c >> 12)));
            out.push_back(static_cast<char>(0x80 | ((c >> 6) & 0x3F)));
            out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
        } else {
            out.push_back(static_cast<char>(0xF0 | (c >> 18)));
            out.push_back(static_cast<char>(0x80 | ((c >> 12) & 0x3F)));
            out.push_back(static_cast<char>(0x80 | ((c >> 6) & 0x3F)));
            out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
        }
    }
    return out;
}

std::wstring FromUtf8(const std::string& text) {
    std::wstring out;
    const char* p = text.data();
    const char* end = p + text.size();
    while (p < end) {
        const gunichar c = g_utf8_get_char_validated(p, end - p);
        if (c == static_cast<gunichar>(-1) || c == static_cast<gunichar>(-2)) {
            out.push_back(static_cast<wchar_t>(0xFFFD));
            ++p;
            continue;
        }
        out.push_back(static_cast<wchar_t>(c));
        p = g_utf8_next_char(p);
    }
    return out;
}

} // namespace forms
