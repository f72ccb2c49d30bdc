// The main window's icon in the tray of a Linux desktop.
#include "forms/gtk/tray_icon_peer.h"

#include "forms/error_boundary.h"
#include "forms/gtk/gobject_ptr.h"
#include "forms/gtk/status_notifier_item.h"
#include "forms/gtk/window_front.h"

#include <gtk/gtk.h>

#include <memory>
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

// It watches the main window's state: the window manager's minimise,
// gtk_window_iconify and a task bar's request all come as the iconified
// state; hiding the window then withdraws it.
class TrayIconPeer {
  public:
    TrayIconPeer(TrayIcon& tray, GtkWidget* mainWindow, const TrayIconSettings& settings);
    ~TrayIconPeer();
    TrayIconPeer(const TrayIconPeer&) = delete;
    TrayIconPeer& operator=(const TrayIconPeer&) = delete;

    void RestoreFromTray();
    void SetIconVisible(bool visible);
    bool IconVisible() const { return iconVisible_; }
    TrayRoad Road() const;

  private:
    static gboolean OnWindowState(GtkWidget* widget, GdkEventWindowState* event, gpointer self);
    static void OnWindowDestroy(GtkWidget* widget, gpointer self);
    static void OnStatusIconActivate(GObject* icon, gpointer self);

    void MinimizeToTray();
    void UpdateRoad();
    void ShowStatusIcon();
    void DropStatusIcon();
    void Click();

    TrayIcon& tray_;
    ObjectRef<GtkWidget> window_;
    bool windowDestroyed_ = false;
    std::vector<SignalConnection> windowSignals_;
    TrayIconSettings settings_;
    bool iconVisible_ = false;
    std::unique_ptr<tray::StatusNotifierItem> item_;
    ObjectRef<GObject> statusIcon_; // a GtkStatusIcon
    SignalConnection statusIconActivate_;
};

TrayIconPeer::TrayIconPeer(TrayIcon& tray, GtkWidget* mainWindow, const TrayIconSettings& settings)
    : tray_(tray), window_(TakeRef(mainWindow)), settings_(settings),
      item_(std::make_unique<tray::StatusNotifierItem>(settings.icon, ProgramId(),
                                                       TitleOf(mainWindow))) {
    windowSignals_.emplace_back(mainWindow, "window-state-event",
                                G_CALLBACK(&TrayIconPeer::OnWindowState), this);
    windowSignals_.emplace_back(mainWindow, "destroy", G_CALLBACK(&TrayIconPeer::OnWindowDestroy),
                                this);
    item_->OnActivate = [this] { Click(); };
    item_->OnStateChanged = [this] { UpdateRoad(); };
    if (settings_.iconVisible) {
        SetIconVisible(true);
    }
}

TrayIconPeer::~TrayIconPeer() {
    windowSignals_.clear();
    item_.reset();
    DropStatusIcon();
}

void TrayIconPeer::SetIconVisible(bool visible) {
    if (visible == iconVisible_) {
        return;
    }
    iconVisible_ = visible;
    item_->SetWanted(visible);
    UpdateRoad();
}

TrayRoad TrayIconPeer::Road() const {
    if (!iconVisible_) {
        return TrayRoad::NotShown;
    }
    if (item_->state() == tray::StatusNotifierItem::State::Registered) {
        return TrayRoad::StatusNotifier;
    }
    return statusIcon_ ? TrayRoad::XEmbed : TrayRoad::NotShown;
}

void TrayIconPeer::UpdateRoad() {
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

void TrayIconPeer::ShowStatusIcon() {
    if (statusIcon_) {
        return;
    }
    GtkStatusIcon* icon =
        settings_.icon ? gtk_status_icon_new_from_pixbuf(settings_.icon) : gtk_status_icon_new();
    statusIcon_ = AdoptRef(G_OBJECT(icon));
    gtk_status_icon_set_title(icon, TitleOf(window_.get()).c_str());
    // "activate" is a left click or the keyboard's activation; "popup-menu"
    // (the right button, the menu key) is left alone.
    statusIconActivate_ =
        SignalConnection(icon, "activate", G_CALLBACK(&TrayIconPeer::OnStatusIconActivate), this);
    gtk_status_icon_set_visible(icon, TRUE);
}

void TrayIconPeer::DropStatusIcon() {
    if (!statusIcon_) {
        return;
    }
    statusIconActivate_.reset();
    gtk_status_icon_set_visible(GTK_STATUS_ICON(statusIcon_.get()), FALSE);
    statusIcon_.reset();
}

G_GNUC_END_IGNORE_DEPRECATIONS

void TrayIconPeer::OnStatusIconActivate(GObject*, gpointer self) {
    static_cast<TrayIconPeer*>(self)->Click();
}

void TrayIconPeer::Click() {
    // OnClick may destroy this component: it runs from a copy, and nothing
    // of the component is touched afterwards.
    const auto onClick = tray_.OnClick;
    Guarded([&] {
        if (onClick) {
            onClick();
        }
    });
}

gboolean TrayIconPeer::OnWindowState(GtkWidget*, GdkEventWindowState* event, gpointer self) {
    auto* tray = static_cast<TrayIconPeer*>(self);
    const bool minimised = (event->changed_mask & GDK_WINDOW_STATE_ICONIFIED) &&
                           (event->new_window_state & GDK_WINDOW_STATE_ICONIFIED) &&
                           !(event->new_window_state & GDK_WINDOW_STATE_WITHDRAWN);
    if (minimised && tray->settings_.minimizeToTray) {
        tray->MinimizeToTray();
    }
    return FALSE;
}

void TrayIconPeer::OnWindowDestroy(GtkWidget*, gpointer self) {
    static_cast<TrayIconPeer*>(self)->windowDestroyed_ = true;
}

void TrayIconPeer::MinimizeToTray() {
    // Hiding the window withdraws it, which takes its task-bar entry with it.
    gtk_widget_hide(window_.get());
    SetIconVisible(true);
}

void TrayIconPeer::RestoreFromTray() {
    if (windowDestroyed_) {
        return;
    }
    // A withdrawn window keeps the iconified state it had: clear it, or the
    // window would come back minimised.
    gtk_window_deiconify(GTK_WINDOW(window_.get()));
    PresentForUser(window_.get());
}

TrayIcon::TrayIcon(NativeWindow mainWindow, const TrayIconSettings& settings)
    : peer_(std::make_unique<TrayIconPeer>(*this, mainWindow, settings)) {}

TrayIcon::~TrayIcon() = default;

void TrayIcon::RestoreFromTray() {
    peer_->RestoreFromTray();
}

void TrayIcon::SetIconVisible(bool visible) {
    peer_->SetIconVisible(visible);
}

bool TrayIcon::IconVisible() const {
    return peer_->IconVisible();
}

TrayRoad RoadOf(const TrayIcon& tray) {
    return tray.peer().Road();
}

} // namespace forms
