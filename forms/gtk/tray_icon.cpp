// The main window's icon in the tray of a Linux desktop.
#include "forms/gtk/tray_icon.h"

#include "forms/gtk/error_boundary.h"
#include "forms/gtk/window_front.h"

#include <string>

namespace forms {

namespace {

std::string TitleOf(GtkWidget* window) {
    const gchar* title = gtk_window_get_title(GTK_WINDOW(window));
    return title ? title : "";
}

std::string ProgramId() {
    const gchar* name = g_get_prgname();
    return name ? name : "translator";
}

} // namespace

TrayIcon::TrayIcon(GtkWidget* mainWindow, const TrayIconSettings& settings)
    : window_(GTK_WIDGET(g_object_ref(mainWindow))), settings_(settings),
      item_(std::make_unique<tray::StatusNotifierItem>(settings.icon, ProgramId(),
                                                       TitleOf(mainWindow))) {
    stateHandler_ =
        g_signal_connect(window_, "window-state-event", G_CALLBACK(&TrayIcon::OnWindowState), this);
    destroyHandler_ =
        g_signal_connect(window_, "destroy", G_CALLBACK(&TrayIcon::OnWindowDestroy), this);
    item_->OnActivate = [this] { Click(); };
    item_->OnStateChanged = [this] { UpdateRoad(); };
    if (settings_.iconVisible) {
        SetIconVisible(true);
    }
}

TrayIcon::~TrayIcon() {
    // A destroyed window has lost its handlers already.
    for (gulong handler : {stateHandler_, destroyHandler_}) {
        if (g_signal_handler_is_connected(window_, handler)) {
            g_signal_handler_disconnect(window_, handler);
        }
    }
    item_.reset();
    DropStatusIcon();
    g_object_unref(window_);
}

void TrayIcon::SetIconVisible(bool visible) {
    if (visible == iconVisible_) {
        return;
    }
    iconVisible_ = visible;
    item_->SetWanted(visible);
    UpdateRoad();
}

TrayRoad TrayIcon::Road() const {
    if (!iconVisible_) {
        return TrayRoad::NotShown;
    }
    if (item_->state() == tray::StatusNotifierItem::State::Registered) {
        return TrayRoad::StatusNotifier;
    }
    return statusIcon_ ? TrayRoad::XEmbed : TrayRoad::NotShown;
}

void TrayIcon::UpdateRoad() {
    if (!iconVisible_) {
        DropStatusIcon();
        return;
    }
    switch (item_->state()) {
    case tray::StatusNotifierItem::State::Registered:
        DropStatusIcon();
        break;
    case tray::StatusNotifierItem::State::Unavailable:
        ShowStatusIcon();
        break;
    case tray::StatusNotifierItem::State::Pending:
        // The bus has not answered yet: an XEmbed icon shown stays until the
        // item is registered.
        break;
    }
}

// GtkStatusIcon is deprecated since GTK 3.14 ("GtkStatusIcon", GTK 3
// reference) but still works; it is the one way to an XEmbed system tray, for
// desktops without a StatusNotifierWatcher.
G_GNUC_BEGIN_IGNORE_DEPRECATIONS

void TrayIcon::ShowStatusIcon() {
    if (statusIcon_) {
        return;
    }
    GtkStatusIcon* icon =
        settings_.icon ? gtk_status_icon_new_from_pixbuf(settings_.icon) : gtk_status_icon_new();
    gtk_status_icon_set_title(icon, TitleOf(window_).c_str());
    // "activate" is a left click or the keyboard's activation; "popup-menu"
    // (the right button, the menu key) is left alone.
    g_signal_connect(icon, "activate", G_CALLBACK(&TrayIcon::OnStatusIconActivate), this);
    gtk_status_icon_set_visible(icon, TRUE);
    statusIcon_ = G_OBJECT(icon);
}

void TrayIcon::DropStatusIcon() {
    if (!statusIcon_) {
        return;
    }
    g_signal_handlers_disconnect_by_data(statusIcon_, this);
    gtk_status_icon_set_visible(GTK_STATUS_ICON(statusIcon_), FALSE);
    g_object_unref(statusIcon_);
    statusIcon_ = nullptr;
}

G_GNUC_END_IGNORE_DEPRECATIONS

void TrayIcon::OnStatusIconActivate(GObject*, gpointer self) {
    static_cast<TrayIcon*>(self)->Click();
}

void TrayIcon::Click() {
    // OnClick may destroy this component: it runs from a copy, and nothing
    // of the component is touched afterwards.
    const auto onClick = OnClick;
    Guarded([&] {
        if (onClick) {
            onClick();
        }
    });
}

gboolean TrayIcon::OnWindowState(GtkWidget*, GdkEventWindowState* event, gpointer self) {
    auto* tray = static_cast<TrayIcon*>(self);
    const bool minimised = (event->changed_mask & GDK_WINDOW_STATE_ICONIFIED) &&
                           (event->new_window_state & GDK_WINDOW_STATE_ICONIFIED) &&
                           !(event->new_window_state & GDK_WINDOW_STATE_WITHDRAWN);
    if (minimised && tray->settings_.minimizeToTray) {
        tray->MinimizeToTray();
    }
    return FALSE;
}

void TrayIcon::OnWindowDestroy(GtkWidget*, gpointer self) {
    static_cast<TrayIcon*>(self)->windowDestroyed_ = true;
}

void TrayIcon::MinimizeToTray() {
    // Hiding the window withdraws it, which takes its task-bar entry with it.
    gtk_widget_hide(window_);
    SetIconVisible(true);
}

void TrayIcon::RestoreFromTray() {
    if (windowDestroyed_) {
        return;
    }
    // A withdrawn window keeps the iconified state it had: clear it, or the
    // window would come back minimised.
    gtk_window_deiconify(GTK_WINDOW(window_));
    PresentWithServerTime(window_);
}

} // namespace forms
