// The main window's icon in the notification area (tray).
#pragma once

#include "forms/native.h"

#include <functional>
#include <memory>

namespace forms {

// Settings of the tray icon.
struct TrayIconSettings {
    NativeIcon icon = nullptr;  // not owned; must outlive the component
    bool minimizeToTray = true; // minimising the main window sends it to the tray
    bool iconVisible = false;   // the icon is shown from the start
};

// The platform's side of the tray icon: how it watches the main window and
// how the desktop shows the icon. Declared in forms/<platform>/tray_icon_peer.h.
class TrayIconPeer;

// The icon of the main window in the tray.
//
// It watches the main window: whenever the window is minimised (the minimise
// box, the system's or the window manager's minimise, a task bar's request)
// it hides the window, which takes its task-bar entry with it, and shows the
// icon. The icon then stays until the component is destroyed. Where the
// desktop shows no icon (a Linux desktop without a tray), the window stays
// minimised instead, and a window in the tray whose icon goes away comes
// back on the screen: the window is never left where nothing brings it back.
//
// A left click on the icon raises OnClick, and so does choosing it with the
// keyboard; on Windows nothing else on the icon does anything. On Linux the
// icon has the title as its tooltip and a menu: "Show" raises OnClick,
// "Close" closes the main window as the window manager's close does.
//
// Made and destroyed on the main window's thread; the constructor throws
// forms::Error when it cannot watch the main window. Destroying it removes
// the icon and stops watching the main window, whether or not the main
// window still exists.
class TrayIcon {
  public:
    TrayIcon(NativeWindow mainWindow, const TrayIconSettings& settings);
    ~TrayIcon();
    TrayIcon(const TrayIcon&) = delete;
    TrayIcon& operator=(const TrayIcon&) = delete;

    std::function<void()> OnClick;

    // Brings the main window back from the tray: restores it when it is
    // minimised (a window that was maximised comes back maximised), shows it
    // and brings it to the front with the focus. The icon stays.
    void RestoreFromTray();

    // Shows or removes the icon.
    void SetIconVisible(bool visible);
    // Whether the icon counts as shown.
    bool IconVisible() const;

    // The platform's side, for tests and diagnostics.
    TrayIconPeer& peer() const { return *peer_; }

  private:
    std::unique_ptr<TrayIconPeer> peer_;
};

} // namespace forms
