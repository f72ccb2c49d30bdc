// A program whose window holds a selected text in a focused edit control, as
// a user's program would when they press the hotkey. Like many programs it
// copies on Ctrl+C alone: with Shift, Alt or a Win key also down the
// keystroke means something else there (Ctrl+Shift+C opens a browser's
// inspector; Win+Ctrl+C switches the screen's colour filter) and copies
// nothing. Argument: the text
// (UTF-16 on the command line); a backslash followed by n in it stands for a
// line break (CR LF). The window is called "Selection target"; it closes on
// WM_CLOSE, and by itself after a minute. Exit code 0, or 2 without a text
// argument.

#include <windows.h>

#include <shellapi.h>

#include <string>

namespace {

HWND edit = nullptr;
WNDPROC editProc = nullptr;

bool IsDown(int virtualKey) {
    return (GetKeyState(virtualKey) & 0x8000) != 0;
}

// The edit control copies on the character Ctrl+C gives (0x03).
LRESULT CALLBACK StrictEditProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == WM_CHAR && wParam == 0x03 &&
        (IsDown(VK_SHIFT) || IsDown(VK_MENU) || IsDown(VK_LWIN) || IsDown(VK_RWIN))) {
        return 0;
    }
    return CallWindowProcW(editProc, hwnd, message, wParam, lParam);
}

std::wstring Unescape(const std::wstring& text) {
    std::wstring result;
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] == L'\\' && i + 1 < text.size() && text[i + 1] == L'n') {
            result += L"\r\n";
            ++i;
        } else {
            result += text[i];
        }
    }
    return result;
}

LRESULT CALLBACK WindowProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
    case WM_SETFOCUS:
        // Coming back to the front gives the focus back to the edit control.
        if (edit) {
            SetFocus(edit);
        }
        return 0;
    case WM_TIMER:
        DestroyWindow(hwnd);
        return 0;
    case WM_DESTROY:
        PostQuitMessage(0);
        return 0;
    default:
        return DefWindowProcW(hwnd, message, wParam, lParam);
    }
}

} // namespace

int main() {
    int argc = 0;
    wchar_t** argv = CommandLineToArgvW(GetCommandLineW(), &argc);
    if (argv == nullptr || argc != 2) {
        return 2;
    }
    const std::wstring text = Unescape(argv[1]);
    LocalFree(argv);

    const HINSTANCE instance = GetModuleHandleW(nullptr);
    WNDCLASSW windowClass{};
    windowClass.lpfnWndProc = WindowProc;
    windowClass.hInstance = instance;
    windowClass.hbrBackground = reinterpret_cast<HBRUSH>(COLOR_BTNFACE + 1);
    windowClass.lpszClassName = L"SelectionTarget";
    RegisterClassW(&windowClass);
    const HWND window =
        CreateWindowExW(0, L"SelectionTarget", L"Selection target", WS_OVERLAPPEDWINDOW, 650, 80,
                        360, 240, nullptr, nullptr, instance, nullptr);
    edit = CreateWindowExW(WS_EX_CLIENTEDGE, L"EDIT", text.c_str(),
                           WS_CHILD | WS_VISIBLE | ES_MULTILINE | ES_AUTOVSCROLL, 10, 10, 320, 170,
                           window, nullptr, instance, nullptr);
    editProc = reinterpret_cast<WNDPROC>(
        SetWindowLongPtrW(edit, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(&StrictEditProc)));
    SendMessageW(edit, EM_SETSEL, 0, -1);
    ShowWindow(window, SW_SHOWNORMAL);
    SetForegroundWindow(window);
    SetFocus(edit);
    SetTimer(window, 1, 60000, nullptr);

    MSG msg;
    while (GetMessageW(&msg, nullptr, 0, 0) > 0) {
        TranslateMessage(&msg);
        DispatchMessageW(&msg);
    }
    return 0;
}
