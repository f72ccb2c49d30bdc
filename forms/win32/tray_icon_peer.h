// The Win32 side of the tray icon: the icon in the notification area, the
// shell's reports, and the watch on the main window.
#pragma once

#include "forms/tray_click_rule.h"
#include "forms/tray_icon.h"
#include "forms/win32/shell_notify.h"
#include "forms/win32/window_class.h"

#include <windows.h>

#include <functional>

namespace forms {

// One call of the component to the shell.
struct TrayShellCall {
    DWORD message; // NIM_ADD, NIM_SETVERSION or NIM_DELETE
    BOOL result;
};

// The icon of the main window in the notification area.
//
// It watches the main window by subclassing it: whenever the window is
// minimised (minimise box, system menu, task-bar entry, ShowWindow with any
// minimising command) it hides the window, which takes its task-bar entry
// with it, and adds the icon. The icon then stays until the component is
// destroyed. The shell reports the mouse and the keyboard on the icon and the
// registered "TaskbarCreated" message to a hidden top-level window of the
// component's own (a message-only window would miss that broadcast).
//
// A left click on the icon raises the component's OnClick, and so does
// choosing it with the keyboard (Space or Enter in the notification area).
class TrayIconPeer final : private MessageTarget {
    // Sees the main window's messages before the window does.
    class MainWindowWatch final : public MessageTarget {
      public:
        explicit MainWindowWatch(TrayIconPeer& tray) : tray_(tray) {}
        void Watch(HWND window) { Subclass(window); }
        void Stop() noexcept { Detach(); }

      private:
        LRESULT HandleMessage(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) override;
        TrayIconPeer& tray_;
    };

  public:
    TrayIconPeer(TrayIcon& tray, HWND mainWindow, const TrayIconSettings& settings);
    ~TrayIconPeer() override;

    // Told of every call to the shell, the one on destruction included; for
    // tests and diagnostics.
    std::function<void(const TrayShellCall&)> OnShellCall;

    // Brings the main window back from the tray: restores it when it is
    // minimised (a window that was maximised comes back maximised), shows it
    // and brings it to the foreground. The icon stays.
    void RestoreFromTray();

    // Adds the icon (when it is not counted as shown yet) or removes it.
    void SetIconVisible(bool visible);
    // Whether the icon counts as shown; a failed add counts as shown too, and
    // the icon is added again when the task bar is created anew.
    bool IconVisible() const { return iconVisible_; }

    // What the shell knows the icon by. The window is made when it is first
    // needed, at the latest when the icon is first added: a program that
    // never goes to the tray does not pay for it at start-up.
    HWND CallbackWindow();
    UINT IconId() const { return kIconId; }
    UINT CallbackMessage() const { return kCallbackMessage; }
    UINT TaskbarCreatedMessage() const { return taskbarCreated_; }

  private:
    static constexpr UINT kIconId = 1;
    static constexpr UINT kCallbackMessage = WM_APP + 1;

    // The callback window's messages: the shell's reports and "TaskbarCreated".
    LRESULT HandleMessage(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) override;
    LRESULT HandleCallback(UINT message, WPARAM wParam, LPARAM lParam);
    void MinimizeToTray();
    void AddIcon();
    void CreateCallbackWindow();
    void DeleteIcon();
    void Record(DWORD message, BOOL result);

    TrayIcon& tray_;
    HWND mainWindow_;
    TrayIconSettings settings_;
    HWND callbackWindow_ = nullptr;
    UINT taskbarCreated_ = 0;
    bool iconVisible_ = false;
    MainWindowWatch watch_{*this};
    TrayClickRule clickRule_;
    ShellNotify shellNotify_;
};

} // namespace forms
