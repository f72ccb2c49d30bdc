#include "forms/tray_icon.h"

#include "forms/error.h"

#include <commctrl.h>

namespace forms {

namespace {

constexpr wchar_t kCallbackClass[] = L"TranslatorTrayIconWindow";
constexpr UINT_PTR kSubclassId = 1;

TrayMouseEvent MouseEventOf(LPARAM lParam) {
    switch (LOWORD(lParam)) {
    case WM_LBUTTONDOWN:
        return TrayMouseEvent::LeftDown;
    case WM_LBUTTONUP:
        return TrayMouseEvent::LeftUp;
    case WM_LBUTTONDBLCLK:
        return TrayMouseEvent::LeftDoubleClick;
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

TrayIcon::TrayIcon(HWND mainWindow, const TrayIconSettings& settings)
    : mainWindow_(mainWindow), settings_(settings) {
    taskbarCreated_ = RegisterWindowMessageW(L"TaskbarCreated");
    if (mainWindow_) {
        if (!SetWindowSubclass(mainWindow_, &TrayIcon::MainWindowProc, kSubclassId,
                               reinterpret_cast<DWORD_PTR>(this))) {
            throw Error(L"The tray icon could not watch the main window");
        }
        hooked_ = true;
    }
    if (settings_.iconVisible)
        SetIconVisible(true);
}

TrayIcon::~TrayIcon() {
    Unhook();
    if (iconVisible_)
        DeleteIcon();
    if (callbackWindow_) {
        SetWindowLongPtrW(callbackWindow_, GWLP_USERDATA, 0);
        DestroyWindow(callbackWindow_);
    }
}

HWND TrayIcon::CallbackWindow() {
    if (!callbackWindow_)
        CreateCallbackWindow();
    return callbackWindow_;
}

void TrayIcon::CreateCallbackWindow() {
    // A hidden top-level window: it gets the shell's broadcast of
    // "TaskbarCreated", which message-only windows never see.
    // The shell reports a double click as such only to a window whose class
    // asks for double clicks; otherwise its second press would be a press.
    const wchar_t* cls = TargetWindowClass(kCallbackClass, nullptr, CS_DBLCLKS);
    callbackWindow_ =
        CreateWindowExW(WS_EX_TOOLWINDOW, cls, L"", WS_POPUP, 0, 0, 0, 0, nullptr, nullptr,
                        GetModuleHandleW(nullptr), static_cast<MessageTarget*>(this));
    // Let the broadcast through to a program that runs elevated.
    if (callbackWindow_ && taskbarCreated_)
        ChangeWindowMessageFilterEx(callbackWindow_, taskbarCreated_, MSGFLT_ALLOW, nullptr);
}

void TrayIcon::Unhook() {
    if (hooked_)
        RemoveWindowSubclass(mainWindow_, &TrayIcon::MainWindowProc, kSubclassId);
    hooked_ = false;
}

void TrayIcon::SetIconVisible(bool visible) {
    if (visible == iconVisible_)
        return;
    if (visible)
        AddIcon();
    else
        DeleteIcon();
    iconVisible_ = visible;
}

void TrayIcon::AddIcon() {
    if (!callbackWindow_)
        CreateCallbackWindow();
    NOTIFYICONDATAW data = IconData(callbackWindow_, kIconId, kCallbackMessage, settings_.icon);
    // A failure (no task bar running) is not reported: the icon counts as
    // shown and comes when the task bar is created.
    Record(NIM_ADD, callbackWindow_ ? shellNotify_(NIM_ADD, &data) : FALSE);
}

void TrayIcon::DeleteIcon() {
    NOTIFYICONDATAW data = IconData(callbackWindow_, kIconId, kCallbackMessage, settings_.icon);
    data.uFlags = 0;
    Record(NIM_DELETE, shellNotify_(NIM_DELETE, &data));
}

void TrayIcon::Record(DWORD message, BOOL result) {
    // Called from window procedures and the destructor: nothing may escape.
    try {
        if (OnShellCall)
            OnShellCall({message, result});
    } catch (...) {
    }
}

void TrayIcon::MinimizeToTray() {
    // Hiding the window hides its task-bar entry too: it is an unowned
    // top-level window.
    ShowWindow(mainWindow_, SW_HIDE);
    SetIconVisible(true);
}

void TrayIcon::RestoreFromTray() {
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

LRESULT TrayIcon::HandleMessage(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == kCallbackMessage || (message == taskbarCreated_ && taskbarCreated_ != 0))
        return HandleCallback(message, wParam, lParam);
    return DefWindowProcW(hwnd, message, wParam, lParam);
}

LRESULT TrayIcon::HandleCallback(UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == taskbarCreated_) {
        // The new task bar knows no icon: add it again if it counts as shown.
        if (iconVisible_)
            AddIcon();
        return 0;
    }
    if (wParam != kIconId || !clickRule_.Feed(MouseEventOf(lParam)) || !OnClick)
        return 0;
    // OnClick may destroy this component: it runs from copies, and nothing
    // of the component is touched afterwards. An error must not unwind
    // through the window procedure.
    const auto onClick = OnClick;
    const auto onError = OnError;
    try {
        onClick();
    } catch (const std::exception& e) {
        try {
            if (onError)
                onError(e);
        } catch (...) {
        }
    } catch (...) {
        try {
            if (onError)
                onError(Error(L"Unknown error"));
        } catch (...) {
        }
    }
    return 0;
}

LRESULT CALLBACK TrayIcon::MainWindowProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam,
                                          UINT_PTR, DWORD_PTR refData) {
    auto* self = reinterpret_cast<TrayIcon*>(refData);
    if (message == WM_NCDESTROY) {
        self->Unhook();
        return DefSubclassProc(hwnd, message, wParam, lParam);
    }
    if (message == WM_SIZE && wParam == SIZE_MINIMIZED && self->settings_.minimizeToTray) {
        const LRESULT result = DefSubclassProc(hwnd, message, wParam, lParam);
        self->MinimizeToTray();
        return result;
    }
    return DefSubclassProc(hwnd, message, wParam, lParam);
}

} // namespace forms
