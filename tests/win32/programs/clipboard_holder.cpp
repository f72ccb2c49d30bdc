// Holds the clipboard open, as a program in the middle of reading or writing
// it does: it opens it with a message-only window of its own (under Wine only
// an owner window locks the others out) and keeps it open until that window
// gets WM_CLOSE, or for a minute. Once the clipboard is open the window's
// title is "clipboard holder: held". Exit code 0, or 1 when the clipboard
// could not be opened.

#include <windows.h>

namespace {

LRESULT CALLBACK WindowProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
    case WM_CLOSE:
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
    const HINSTANCE instance = GetModuleHandleW(nullptr);
    WNDCLASSW windowClass{};
    windowClass.lpfnWndProc = WindowProc;
    windowClass.hInstance = instance;
    windowClass.lpszClassName = L"ClipboardHolder";
    RegisterClassW(&windowClass);
    const HWND window = CreateWindowExW(0, L"ClipboardHolder", L"clipboard holder", 0, 0, 0, 0, 0,
                                        HWND_MESSAGE, nullptr, instance, nullptr);
    if (window == nullptr || !OpenClipboard(window)) {
        return 1;
    }
    SetWindowTextW(window, L"clipboard holder: held");
    SetTimer(window, 1, 60000, nullptr);
    MSG msg;
    while (GetMessageW(&msg, nullptr, 0, 0) > 0) {
        DispatchMessageW(&msg);
    }
    CloseClipboard();
    return 0;
}
