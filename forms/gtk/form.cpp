// The top-level window that holds the controls, with the dialog keys, over GTK.
#include "forms/gtk/form_peer.h"

#include "forms/application.h"
#include "forms/error.h"
#include "forms/error_boundary.h"
#include "forms/gtk/window_front.h"
#include "forms/main_icon.h"
#include "forms/utf8.h"

#include <algorithm>
#include <cmath>

namespace forms {
namespace {

// The Windows build's window frame at 96 pixels per inch: the outer size of
// the description less these is its client area, which is what a GTK window
// sizes (the window manager draws the frame around it).
constexpr int kFrameWidth = 8;
constexpr int kFrameHeight = 34;

// The font family the description names when the desktop has it, else the
// first of these. No font here has the metrics of the Windows program's
// bitmap font, and the desktop's default sans (DejaVu Sans on Debian) is so
// much wider that "Text to translate:" runs into the edit box. Liberation
// Sans Narrow (fonts-liberation) keeps every text inside its box at every
// scale; Liberation Sans, for where only fonts-liberation2 (which has no
// narrow face) is installed, is 2 pixels wider than the label's box at
// 100 % and still clear of the edit box.
constexpr const char* kFallbackFamilies[] = {"Liberation Sans Narrow", "Liberation Sans"};

std::string FontFamily(const wchar_t* face) {
    const std::string described = ToUtf8(face ? face : L"");
    PangoFontMap* map = pango_cairo_font_map_get_default();
    PangoFontFamily** families = nullptr;
    int count = 0;
    pango_font_map_list_families(map, &families, &count);
    const auto installed = [&](const char* wanted) {
        for (int i = 0; i < count; ++i) {
            if (g_ascii_strcasecmp(pango_font_family_get_name(families[i]), wanted) == 0) {
                return true;
            }
        }
        return false;
    };
    std::string chosen = "Sans";
    if (!described.empty() && installed(described.c_str())) {
        chosen = described;
    } else {
        for (const char* fallback : kFallbackFamilies) {
            if (installed(fallback)) {
                chosen = fallback;
                break;
            }
        }
    }
    g_free(families);
    return chosen;
}

// Positions are described at 96 pixels per inch; the screen's resolution
// scales them as it scales the font, so that texts keep their room.
Scaler ScreenScaler() {
    const double resolution = gdk_screen_get_resolution(gdk_screen_get_default());
    if (resolution <= 0) {
        return Scaler{};
    }
    return Scaler(static_cast<int>(std::lround(resolution)), 96);
}

std::string FormCss(const std::string& family, double pixelHeight) {
    // The theme's own paddings and minimum heights would make buttons, boxes
    // and lists larger than their places; the places are the description's.
    char size[G_ASCII_DTOSTR_BUF_SIZE];
    g_ascii_formatd(size, sizeof size, "%.3f", pixelHeight);
    return ".translator-form, .translator-form * { font-family: \"" + family +
           "\"; font-size: " + size +
           "px; }\n"
           ".translator-form button, .translator-form entry, .translator-form combobox box,"
           " .translator-form radiobutton {"
           " min-height: 0; min-width: 0; padding-top: 0; padding-bottom: 0; }\n"
           ".translator-form button, .translator-form entry {"
           " padding-left: 4px; padding-right: 4px; }\n";
}

bool IsTab(guint key) {
    return key == GDK_KEY_Tab || key == GDK_KEY_ISO_Left_Tab || key == GDK_KEY_KP_Tab;
}

bool IsEnter(guint key) {
    return key == GDK_KEY_Return || key == GDK_KEY_KP_Enter || key == GDK_KEY_ISO_Enter;
}

} // namespace

TForm::TForm(Application& owner, const FormDescription& description)
    : app_(owner), peer_(std::make_unique<FormPeer>(*this, description)) {}

TForm::~TForm() {
    DestroyHandle();
}

void TForm::DestroyHandle() noexcept {
    peer_->DestroyWindow();
}

NativeWindow TForm::handle() const {
    return peer_->window();
}

const Scaler& TForm::scale() const {
    return peer_->scale();
}

void TForm::Close() {
    app_.Terminate();
}

void TForm::BringToFront() {
    if (GtkWidget* window = peer_->window()) {
        PresentForUser(window);
    }
}

void TForm::AddControl(Control& control, Control* container, const ControlPlacement& placement,
                       const std::wstring& text) {
    peer_->AddControl(control, container, placement, text);
}

void TForm::SetDefaultButton(Control& button) {
    peer_->SetDefaultButton(button);
}

void TForm::SetAccessibleName(Control& control, const std::wstring& spokenName, Control* label) {
    peer_->SetAccessibleName(control, spokenName, label);
}

FormPeer::FormPeer(TForm& form, const FormDescription& description)
    : form_(form), scale_(ScreenScaler()) {
    window_ = TakeRef(gtk_window_new(GTK_WINDOW_TOPLEVEL));
    GtkWidget* window = window_.get();
    gtk_window_set_title(GTK_WINDOW(window), ToUtf8(description.caption).c_str());
    gtk_window_set_default_size(GTK_WINDOW(window), scale_(description.width - kFrameWidth),
                                scale_(description.height - kFrameHeight));
    gtk_window_set_position(GTK_WINDOW(window), GTK_WIN_POS_CENTER);
    gtk_style_context_add_class(gtk_widget_get_style_context(window), "translator-form");
    // The window shows the program's icon (the window keeps its own reference).
    gtk_window_set_icon(GTK_WINDOW(window), MainIcon().handle());

    font_ = AdoptRef(gtk_css_provider_new());
    // A size in CSS pixels stays as it is whatever the desktop's text scale:
    // the font grows with the places, by the same factor. (Where GDK scales
    // the whole window, as GNOME does at 200 %, the resolution stays at 96
    // and both stay as described.)
    const int pixelHeight =
        description.fontHeight < 0 ? -description.fontHeight : description.fontHeight;
    const double scaledHeight = static_cast<double>(pixelHeight) * scale_.num() / scale_.den();
    const std::string css = FormCss(FontFamily(description.fontFace), scaledHeight);
    gtk_css_provider_load_from_data(font_.get(), css.c_str(), -1, nullptr);
    gtk_style_context_add_provider_for_screen(gdk_screen_get_default(),
                                              GTK_STYLE_PROVIDER(font_.get()),
                                              GTK_STYLE_PROVIDER_PRIORITY_APPLICATION);

    client_ = gtk_box_new(GTK_ORIENTATION_VERTICAL, 0);
    gtk_container_add(GTK_CONTAINER(window), client_);
    gtk_widget_show(client_);

    signals_.emplace_back(window, "key-press-event", G_CALLBACK(&FormPeer::OnKeyPress), this);
    signals_.emplace_back(window, "delete-event", G_CALLBACK(&FormPeer::OnDelete), this);
    signals_.emplace_back(window, "map", G_CALLBACK(&FormPeer::OnMap), this);
    signals_.emplace_back(window, "focus", G_CALLBACK(&FormPeer::OnFocus), this);
}

FormPeer::~FormPeer() {
    DestroyWindow();
    gtk_style_context_remove_provider_for_screen(gdk_screen_get_default(),
                                                 GTK_STYLE_PROVIDER(font_.get()));
}

void FormPeer::DestroyWindow() noexcept {
    if (!window_) {
        return;
    }
    signals_.clear();
    gtk_widget_destroy(window_.get());
    window_.reset();
    client_ = nullptr;
    controls_.clear();
    containerOf_.clear();
    defaultButton_ = nullptr;
}

void FormPeer::AddControl(Control& control, Control* container, const ControlPlacement& placement,
                          const std::wstring& text) {
    GtkWidget* area = client_;
    if (container) {
        const bool known =
            std::find(controls_.begin(), controls_.end(), container) != controls_.end();
        if (!known || !container->peer().ChildArea()) {
            throw Error(L"A control was described inside something that holds no controls");
        }
        area = container->peer().ChildArea();
        containerOf_[&control] = container;
    }
    CreateArgs args{area, placement, text, scale_};
    if (area == client_) {
        // The form's own children stack from the top: alTop ones take their
        // height over the whole width, the alClient one takes the rest.
        args.parent = nullptr;
        control.peer().Create(args);
        const bool fill = placement.align == Align::Client;
        if (!fill) {
            gtk_widget_set_size_request(control.handle(), -1, scale_(placement.height));
        } else {
            gtk_widget_set_size_request(control.handle(), -1, -1);
        }
        gtk_box_pack_start(GTK_BOX(client_), control.handle(), fill, fill, 0);
    } else {
        control.peer().Create(args);
    }
    controls_.push_back(&control);
}

void FormPeer::SetAccessibleName(Control& control, const std::wstring& spokenName, Control* label) {
    if (!control.handle() || (label && !label->handle())) {
        throw Error(L"A control was named before it was made");
    }
    AtkObject* accessible = gtk_widget_get_accessible(control.handle());
    std::wstring name = spokenName;
    if (label) {
        // A relation only: a mnemonic widget would also give the label an
        // access key and pass the focus on when it is clicked.
        AtkObject* labelAccessible = gtk_widget_get_accessible(label->handle());
        atk_object_add_relationship(accessible, ATK_RELATION_LABELLED_BY, labelAccessible);
        atk_object_add_relationship(labelAccessible, ATK_RELATION_LABEL_FOR, accessible);
        if (name.empty()) {
            name = label->Text();
        }
    }
    atk_object_set_name(accessible, ToUtf8(name).c_str());
    // A named area is read as a panel: screen readers pass fillers by.
    if (atk_object_get_role(accessible) == ATK_ROLE_FILLER) {
        atk_object_set_role(accessible, ATK_ROLE_PANEL);
    }
}

Control* FormPeer::ControlHolding(GtkWidget* widget) const {
    // The innermost: a container holds its children's widgets too.
    Control* found = nullptr;
    for (Control* c : controls_) {
        if (c->peer().Holds(widget) && (!found || found->peer().Holds(c->handle()))) {
            found = c;
        }
    }
    return found;
}

void FormPeer::AppendTabStops(const Control* container, std::vector<Control*>& stops) const {
    // A container's children take its place in the order, in the order they
    // were made.
    for (Control* c : controls_) {
        const auto in = containerOf_.find(c);
        const Control* parent = in == containerOf_.end() ? nullptr : in->second;
        if (parent != container) {
            continue;
        }
        if (c->peer().ChildArea()) {
            AppendTabStops(c, stops);
            continue;
        }
        GtkWidget* focus = c->peer().FocusWidget();
        if (c->placement().tabStop && focus && gtk_widget_is_visible(focus) &&
            gtk_widget_is_sensitive(focus)) {
            stops.push_back(c);
        }
    }
}

void FormPeer::FocusByTab(bool backwards) {
    std::vector<Control*> stops;
    AppendTabStops(nullptr, stops);
    if (stops.empty()) {
        return;
    }
    Control* current = ControlHolding(gtk_window_get_focus(GTK_WINDOW(window_.get())));
    auto at = std::find(stops.begin(), stops.end(), current);
    std::size_t next = 0;
    if (at == stops.end()) {
        next = backwards ? stops.size() - 1 : 0;
    } else {
        const std::size_t index = static_cast<std::size_t>(at - stops.begin());
        next = backwards ? (index + stops.size() - 1) % stops.size() : (index + 1) % stops.size();
    }
    gtk_widget_grab_focus(stops[next]->peer().FocusWidget());
}

void FormPeer::FocusFirstControl() {
    gtk_window_set_focus(GTK_WINDOW(window_.get()), nullptr);
    FocusByTab(false);
}

bool FormPeer::HandleKey(const GdkEventKey& event) {
    GtkWidget* focus = gtk_window_get_focus(GTK_WINDOW(window_.get()));
    const Control* holder = ControlHolding(focus);
    // Inside the page every key is the page's; Alt with an access key still
    // reaches the panel, through the window's own mnemonic handling.
    if (holder && holder->peer().TakesKeysFirst()) {
        return false;
    }
    const guint modifiers = event.state & gtk_accelerator_get_default_mod_mask();
    if (IsTab(event.keyval) && (modifiers & ~GDK_SHIFT_MASK) == 0) {
        const bool backwards =
            event.keyval == GDK_KEY_ISO_Left_Tab || (modifiers & GDK_SHIFT_MASK) != 0;
        FocusByTab(backwards);
        return true;
    }
    if (IsEnter(event.keyval) && modifiers == 0) {
        // Enter presses the button with the focus, else the default button,
        // at once: a button's own keyboard activation shows it pressed and
        // clicks it only after a quarter of a second (GtkButton's activate).
        if (focus && GTK_IS_BUTTON(focus) && !GTK_IS_TOGGLE_BUTTON(focus)) {
            gtk_button_clicked(GTK_BUTTON(focus));
        } else if (defaultButton_ && defaultButton_->handle() &&
                   gtk_widget_is_sensitive(defaultButton_->handle())) {
            gtk_button_clicked(GTK_BUTTON(defaultButton_->handle()));
        }
        return true;
    }
    // Escape closes nothing in a window that is no dialog.
    if (event.keyval == GDK_KEY_Escape && modifiers == 0) {
        return true;
    }
    return false;
}

gboolean FormPeer::OnKeyPress(GtkWidget* /*widget*/, GdkEventKey* event, gpointer self) {
    auto* peer = static_cast<FormPeer*>(self);
    return Guarded([&] { return peer->HandleKey(*event); }, false) ? TRUE : FALSE;
}

gboolean FormPeer::OnFocus(GtkWidget* /*widget*/, GtkDirectionType direction, gpointer self) {
    // The focus moving on by Tab from where the form's keys do not see it (a
    // page at its last link, the empty browser area) follows the tab order
    // too, not GTK's order by where the widgets lie.
    if (direction != GTK_DIR_TAB_FORWARD && direction != GTK_DIR_TAB_BACKWARD) {
        return FALSE;
    }
    auto* peer = static_cast<FormPeer*>(self);
    Guarded([&] { peer->FocusByTab(direction == GTK_DIR_TAB_BACKWARD); });
    return TRUE;
}

void FormPeer::OnMap(GtkWidget* /*widget*/, gpointer self) {
    // The first tab stop has the focus when the window first shows (GTK's
    // own first choice goes by where the widgets lie, not by the tab order).
    auto* peer = static_cast<FormPeer*>(self);
    if (!peer->mapped_) {
        peer->mapped_ = true;
        Guarded([peer] { peer->FocusFirstControl(); });
    }
}

gboolean FormPeer::OnDelete(GtkWidget* /*widget*/, GdkEvent* /*event*/, gpointer self) {
    // The close box ends the program; the window goes with the form.
    Guarded([&] { static_cast<FormPeer*>(self)->form_.Close(); });
    return TRUE;
}

} // namespace forms
