// STANDIN
#pragma once
#include <functional>
#include <gtk/gtk.h>
namespace forms {
struct TrayIconSettings {
    GdkPixbuf* icon = nullptr;
    bool minimizeToTray = true;
    bool iconVisible = false;
};
class TrayIcon {
  public:
    TrayIcon(GtkWidget* w, const TrayIconSettings&) : w_(w) {}
    std::function<void()> OnClick;
    void RestoreFromTray() {
        gtk_window_deiconify(GTK_WINDOW(w_));
        gtk_widget_show(w_);
    }
    GtkWidget* w_;
};
} // namespace forms
