// The main window's icon in the notification area, over the shell's
// Shell_NotifyIcon.
#include "forms/win32/tray_icon_peer.h"

#include "forms/guarded.h"

namespace forms {

namespace {

constexpr wchar_t kCallbackClass[] = L"TranslatorTrayIconWindow";

// What the shell reports of the icon, in the callback message's lParam (the
// way icons of NOTIFYICON_VERSION report: wParam is the icon's id).
TrayMouseEvent MouseEventOf(LPARAM lParam) {
    switch (LOWORD(lParam)) {
    case WM_LBUTTONDOWN:
        return TrayMouseEvent::LeftDown;
    case WM_LBUTTONUP:
        return TrayMouseEvent::LeftUp;
    case WM_LBUTTONDBLCLK:
        return TrayMouseEvent::LeftDoubleClick;
    case NIN_KEYSELECT:
        return TrayMouseEvent::KeySelect;
    default:
        return TrayMouseEvent::Other;
    }
}

NOTIFYICONDATAW IconData(HWND window, UINT id, UINT callbackMessage, HICON icon) {
    NOTIFYICONDATAW data{};
    data.cbSize = sizeof data;
    data.hWnd = window;
    data.uID = id;
    data.uFlags = NIF_MESSAGE | NIF_ICON; // no NIF_TIP: the icon has no tooltip
    data.uCallbackMessage = callbackMessage;
    data.hIcon = icon;
    return data;
}

} // namespace

TrayIconPeer::TrayIconPeer(TrayIcon& tray, HWND mainWindow, const TrayIconSettings& settings)
    : tray_(tray), mainWindow_(mainWindow), settings_(settings) {
    taskbarCreated_ = RegisterWindowMessageW(L"TaskbarCreated");
    if (mainWindow_)
        watch_.Watch(mainWindow_);
    if (settings_.iconVisible)
        SetIconVisible(true);
}

TrayIconPeer::~TrayIconPeer() {
    watch_.Stop();
    if (iconVisible_)
        DeleteIcon();
    if (callbackWindow_)
        DestroyWindow(callbackWindow_);
}

HWND TrayIconPeer::CallbackWindow() {
    if (!callbackWindow_)
        CreateCallbackWindow();
    return callbackWindow_;
}

void TrayIconPeer::CreateCallbackWindow() {
    // A hidden top-level window: it gets the shell's broadcast of
    // "TaskbarCreated", which message-only windows never see (they receive no
    // broadcast messages: "Message-Only Windows", Window Features).
    // The shell reports a double click as such only to a window whose class
    // asks for double clicks; otherwise its second press would be a press.
    const wchar_t* cls = TargetWindowClass(kCallbackClass, nullptr, CS_DBLCLKS);
    callbackWindow_ =
        CreateWindowExW(WS_EX_TOOLWINDOW, cls, L"", WS_POPUP, 0, 0, 0, 0, nullptr, nullptr,
                        GetModuleHandleW(nullptr), static_cast<MessageTarget*>(this));
    // A program that runs elevated gets no registered message from the
    // shell's lower integrity level unless it lets it through (User Interface
    // Privilege Isolation; ChangeWindowMessageFilterEx).
    if (callbackWindow_ && taskbarCreated_)
        ChangeWindowMessageFilterEx(callbackWindow_, taskbarCreated_, MSGFLT_ALLOW, nullptr);
}

void TrayIconPeer::SetIconVisible(bool visible) {
    if (visible == iconVisible_)
        return;
    if (visible)
        AddIcon();
    else
        DeleteIcon();
    iconVisible_ = visible;
}

void TrayIconPeer::AddIcon() {
    if (!callbackWindow_)
        CreateCallbackWindow();
    NOTIFYICONDATAW data = IconData(callbackWindow_, kIconId, kCallbackMessage, settings_.icon);
    // A failure (no task bar running) is not reported: the icon counts as
    // shown and comes when the task bar is created.
    const BOOL added = callbackWindow_ ? shellNotify_(NIM_ADD, &data) : FALSE;
    Record(NIM_ADD, added);
    if (added) {
        // Icons of this version are told when the user chooses them with the
        // keyboard (NIN_KEYSELECT); icons of no version get a right click
        // instead, which cannot be told apart from the mouse's (Shell_NotifyIcon,
        // remarks on NOTIFYICON_VERSION). The setting lasts as long as the icon.
        data.uVersion = NOTIFYICON_VERSION;
        Record(NIM_SETVERSION, shellNotify_(NIM_SETVERSION, &data));
    }
}

void TrayIconPeer::DeleteIcon() {
    NOTIFYICONDATAW data = IconData(callbackWindow_, kIconId, kCallbackMessage, settings_.icon);
    data.uFlags = 0;
    Record(NIM_DELETE, shellNotify_(NIM_DELETE, &data));
}

void TrayIconPeer::Record(DWORD message, BOOL result) {
    // Called from the destructor too: nothing may escape.
    Guarded([&] {
        if (OnShellCall)
            OnShellCall({message, result});
    });
}

void TrayIconPeer::MinimizeToTray() {
    // Hiding the window hides its task-bar entry too: it is an unowned
    // top-level window.
    ShowWindow(mainWindow_, SW_HIDE);
    SetIconVisible(true);
}

void TrayIconPeer::RestoreFromTray() {
    if (!IsWindow(mainWindow_))
        return;
    // A minimised window comes back in the state it had before: normal, or
    // maximised when it was maximised.
    if (IsIconic(mainWindow_))
        ShowWindow(mainWindow_, SW_RESTORE);
    if (!IsWindowVisible(mainWindow_))
        ShowWindow(mainWindow_, SW_SHOW);
    SetForegroundWindow(mainWindow_);
}

LRESULT TrayIconPeer::HandleMessage(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == kCallbackMessage || (message == taskbarCreated_ && taskbarCreated_ != 0))
        return HandleCallback(message, wParam, lParam);
    return DefaultHandling(hwnd, message, wParam, lParam);
}

LRESULT TrayIconPeer::HandleCallback(UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == taskbarCreated_) {
        // The new task bar knows no icon: add it again if it counts as shown.
        if (iconVisible_)
            AddIcon();
        return 0;
    }
    if (wParam != kIconId || !clickRule_.Feed(MouseEventOf(lParam)) || !tray_.OnClick)
        return 0;
    // OnClick may destroy this component: it runs from a copy, and nothing
    // of the component is touched afterwards.
    const auto onClick = tray_.OnClick;
    onClick();
    return 0;
}

LRESULT TrayIconPeer::MainWindowWatch::HandleMessage(HWND hwnd, UINT message, WPARAM wParam,
                                                     LPARAM lParam) {
    const LRESULT result = DefaultHandling(hwnd, message, wParam, lParam);
    if (message == WM_SIZE && wParam == SIZE_MINIMIZED && tray_.settings_.minimizeToTray)
        tray_.MinimizeToTray();
    return result;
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

} // namespace forms
