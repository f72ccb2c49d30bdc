// The main window's icon in the tray of a Linux desktop.
#pragma once

#include "forms/gtk/status_notifier_item.h"

#include <gtk/gtk.h>

#include <functional>
#include <memory>

namespace forms {

// Settings of the tray icon. The icon never has a tooltip or a menu.
struct TrayIconSettings {
    GdkPixbuf* icon = nullptr;  // not owned; must outlive the component
    bool minimizeToTray = true; // minimising the main window sends it to the tray
    bool iconVisible = false;   // the icon is in the tray from the start
};

// Where the icon is shown.
enum class TrayRoad {
    NotShown,       // not shown (yet); no "None": X11 defines it as a macro
    StatusNotifier, // an item registered with the session's StatusNotifierWatcher
    XEmbed,         // an icon for a system tray of the XEmbed kind
};

// The icon of the main window in the tray.
//
// It watches the main window's state: whenever the window is minimised (the
// window manager's minimise, gtk_window_iconify, a task bar's request) it
// hides the window, which takes its task-bar entry with it, and shows the
// icon. The icon then stays until the component is destroyed.
//
// The icon is a StatusNotifierItem of our own while a StatusNotifierWatcher
// runs on the session bus, and an XEmbed icon for a system tray otherwise
// (no session bus, or no watcher); it moves between the two as watchers come
// and go, so that a restarted panel shows it again.
//
// A left click on the icon raises OnClick, and so does activating it with the
// keyboard; nothing else on the icon does anything.
//
// Made and destroyed on the main thread. Destroying it removes the icon and
// stops watching the main window, whether or not the main window still exists.
class TrayIcon {
  public:
    TrayIcon(GtkWidget* mainWindow, const TrayIconSettings& settings);
    ~TrayIcon();
    TrayIcon(const TrayIcon&) = delete;
    TrayIcon& operator=(const TrayIcon&) = delete;

    std::function<void()> OnClick;

    // Brings the main window back from the tray: deiconifies and shows it and
    // brings it to the front with the focus. The icon stays.
    void RestoreFromTray();

    // Shows or removes the icon.
    void SetIconVisible(bool visible);
    bool IconVisible() const { return iconVisible_; }

    // Where the icon is shown now.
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

    GtkWidget* window_; // referenced
    bool windowDestroyed_ = false;
    gulong stateHandler_ = 0;
    gulong destroyHandler_ = 0;
    TrayIconSettings settings_;
    bool iconVisible_ = false;
    std::unique_ptr<tray::StatusNotifierItem> item_;
    GObject* statusIcon_ = nullptr; // a GtkStatusIcon, referenced
};

} // namespace forms
