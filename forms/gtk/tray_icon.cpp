// The main window's icon in the tray of a Linux desktop.
#include "forms/gtk/tray_icon_peer.h"

#include "forms/error_boundary.h"
#include "forms/gtk/desktop_id.h"
#include "forms/gtk/gobject_ptr.h"
#include "forms/gtk/status_notifier_item.h"
#include "forms/gtk/window_front.h"

#include <gtk/gtk.h>

#include <memory>
#include <string>
#include <vector>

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

// How long the window stays in the tray after its icon disappeared, for a
// tray to show the icon again, before it comes back on the screen.
constexpr guint kIconGoneGraceMs = 3000;

} // namespace

// It watches the main window's state: the window manager's minimise,
// gtk_window_iconify and a task bar's request all come as the iconified
// state. The window goes to the tray (hidden, which withdraws it) only while
// a host really shows the icon; otherwise it stays minimised, in the task
// bar and the window list, where the desktop's own activation brings it
// back. When the icon disappears while the window is in the tray and nothing
// shows it again within a few seconds, the window comes back on the screen:
// a withdrawn window with no icon could never be brought back.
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
    // The entries of the item's menu.
    enum MenuEntry : std::size_t { kShow, kClose };

    static gboolean OnWindowState(GtkWidget* widget, GdkEventWindowState* event, gpointer self);
    static void OnWindowDestroy(GtkWidget* widget, gpointer self);
    static void OnStatusIconActivate(GObject* icon, gpointer self);
    static void OnStatusIconEmbedded(GObject* icon, GParamSpec* property, gpointer self);
    static gboolean OnIconGone(gpointer self);

    void MinimizeToTray();
    void UpdateRoad();
    void UpdateWindow();
    bool Embedded() const;
    bool InTray() const;
    void ShowWindowAgain();
    void ShowStatusIcon();
    void DropStatusIcon();
    void Click();
    void MenuClicked(std::size_t index, guint32 time);

    TrayIcon& tray_;
    ObjectRef<GtkWidget> window_;
    bool windowDestroyed_ = false;
    std::vector<SignalConnection> windowSignals_;
    TrayIconSettings settings_;
    bool iconVisible_ = false;
    bool toTray_ = false; // minimised; goes to the tray once the icon is shown
    bool hidden_ = false; // hidden by us, to the tray
    SourceId iconGone_;   // the grace time after the icon disappeared
    std::unique_ptr<tray::StatusNotifierItem> item_;
    ObjectRef<GObject> statusIcon_; // a GtkStatusIcon
    SignalConnection statusIconActivate_;
    SignalConnection statusIconEmbedded_;
};

TrayIconPeer::TrayIconPeer(TrayIcon& tray, GtkWidget* mainWindow, const TrayIconSettings& settings)
    : tray_(tray), window_(TakeRef(mainWindow)), settings_(settings),
      item_(std::make_unique<tray::StatusNotifierItem>(settings.icon, kDesktopId, ProgramId(),
                                                       TitleOf(mainWindow),
                                                       std::vector<std::string>{"Show", "Close"})) {
    windowSignals_.emplace_back(mainWindow, "window-state-event",
                                G_CALLBACK(&TrayIconPeer::OnWindowState), this);
    windowSignals_.emplace_back(mainWindow, "destroy", G_CALLBACK(&TrayIconPeer::OnWindowDestroy),
                                this);
    item_->OnActivate = [this] { Click(); };
    item_->OnMenuClicked = [this](std::size_t index, guint32 time) { MenuClicked(index, time); };
    item_->OnStateChanged = [this] { UpdateRoad(); };
    if (settings_.iconVisible) {
        SetIconVisible(true);
    }
}

TrayIconPeer::~TrayIconPeer() {
    windowSignals_.clear();
    iconGone_.reset();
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
    if (item_->Shown()) {
        return TrayRoad::StatusNotifier;
    }
    return Embedded() ? TrayRoad::XEmbed : TrayRoad::NotShown;
}

void TrayIconPeer::UpdateRoad() {
    if (!iconVisible_) {
        DropStatusIcon();
    } else if (item_->Shown()) {
        DropStatusIcon();
    } else if (item_->state() != tray::StatusNotifierItem::State::Pending) {
        // No watcher, or a watcher that refused the item or has no host: the
        // icon is offered to an XEmbed tray too. Debian's watcher and a host
        // can still come later; the icon then moves to them.
        ShowStatusIcon();
    }
    // Pending: the bus has not answered yet; an XEmbed icon shown stays
    // until a host shows the item.
    UpdateWindow();
}

bool TrayIconPeer::InTray() const {
    return hidden_ && !windowDestroyed_ && !gtk_widget_get_visible(window_.get());
}

// Moves the window to the tray once its icon is shown, and back to the
// screen when the icon is gone for good.
void TrayIconPeer::UpdateWindow() {
    if (windowDestroyed_) {
        return;
    }
    const bool shown = Road() != TrayRoad::NotShown;
    if (toTray_ && shown) {
        toTray_ = false;
        GdkWindow* gdk = gtk_widget_get_window(window_.get());
        if (gtk_widget_get_visible(window_.get()) && gdk &&
            (gdk_window_get_state(gdk) & GDK_WINDOW_STATE_ICONIFIED)) {
            // Hiding the window withdraws it, which takes its task-bar entry
            // with it.
            hidden_ = true;
            gtk_widget_hide(window_.get());
        }
    }
    const bool inTray = InTray();
    if (!inTray || shown) {
        iconGone_.reset();
    } else if (!iconGone_) {
        // A panel that restarts, or a host that comes after the watcher, may
        // show the icon again in a moment; an XEmbed tray takes the icon the
        // moment its watcher goes.
        iconGone_.reset(g_timeout_add(kIconGoneGraceMs, &TrayIconPeer::OnIconGone, this));
    }
    item_->FollowEveryDeparture(inTray);
}

gboolean TrayIconPeer::OnIconGone(gpointer self) {
    auto* tray = static_cast<TrayIconPeer*>(self);
    tray->iconGone_.forget(); // the source goes as this returns
    if (tray->InTray() && tray->Road() == TrayRoad::NotShown) {
        tray->ShowWindowAgain();
    }
    return G_SOURCE_REMOVE;
}

void TrayIconPeer::ShowWindowAgain() {
    // Nobody asked for the window: it comes back on the screen, not to the
    // front with the focus.
    hidden_ = false;
    item_->FollowEveryDeparture(false);
    gtk_window_deiconify(GTK_WINDOW(window_.get()));
    gtk_widget_show(window_.get());
}

// GtkStatusIcon is deprecated since GTK 3.14 ("GtkStatusIcon", GTK 3
// reference) but still works; it is the one way to an XEmbed system tray, for
// desktops without a StatusNotifier host.
G_GNUC_BEGIN_IGNORE_DEPRECATIONS

bool TrayIconPeer::Embedded() const {
    return statusIcon_ && gtk_status_icon_is_embedded(GTK_STATUS_ICON(statusIcon_.get()));
}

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
    // A tray embeds the icon, or lets it go (a tray that quits), some time
    // after it is shown.
    statusIconEmbedded_ = SignalConnection(icon, "notify::embedded",
                                           G_CALLBACK(&TrayIconPeer::OnStatusIconEmbedded), this);
    gtk_status_icon_set_visible(icon, TRUE);
}

void TrayIconPeer::DropStatusIcon() {
    if (!statusIcon_) {
        return;
    }
    statusIconActivate_.reset();
    statusIconEmbedded_.reset();
    gtk_status_icon_set_visible(GTK_STATUS_ICON(statusIcon_.get()), FALSE);
    statusIcon_.reset();
}

G_GNUC_END_IGNORE_DEPRECATIONS

void TrayIconPeer::OnStatusIconActivate(GObject*, gpointer self) {
    static_cast<TrayIconPeer*>(self)->Click();
}

void TrayIconPeer::OnStatusIconEmbedded(GObject*, GParamSpec*, gpointer self) {
    static_cast<TrayIconPeer*>(self)->UpdateWindow();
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

void TrayIconPeer::MenuClicked(std::size_t index, guint32 time) {
    if (index == kShow) {
        // As a click on the icon, the window raised with the time of the
        // click on the menu entry.
        const UserActionTime action(time);
        Click();
    } else if (index == kClose && !windowDestroyed_) {
        // As the window manager's close: the main window's delete event.
        gtk_window_close(GTK_WINDOW(window_.get()));
    }
}

gboolean TrayIconPeer::OnWindowState(GtkWidget*, GdkEventWindowState* event, gpointer self) {
    auto* tray = static_cast<TrayIconPeer*>(self);
    if (!(event->changed_mask & GDK_WINDOW_STATE_ICONIFIED) ||
        (event->new_window_state & GDK_WINDOW_STATE_WITHDRAWN)) {
        return FALSE;
    }
    if (event->new_window_state & GDK_WINDOW_STATE_ICONIFIED) {
        if (tray->settings_.minimizeToTray) {
            tray->MinimizeToTray();
        }
    } else {
        // Back from an ordinary minimise before any icon showed.
        tray->toTray_ = false;
    }
    return FALSE;
}

void TrayIconPeer::OnWindowDestroy(GtkWidget*, gpointer self) {
    auto* tray = static_cast<TrayIconPeer*>(self);
    tray->windowDestroyed_ = true;
    tray->iconGone_.reset();
}

void TrayIconPeer::MinimizeToTray() {
    toTray_ = true;
    SetIconVisible(true);
    UpdateWindow();
}

void TrayIconPeer::RestoreFromTray() {
    if (windowDestroyed_) {
        return;
    }
    hidden_ = false;
    toTray_ = false;
    iconGone_.reset();
    item_->FollowEveryDeparture(false);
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
