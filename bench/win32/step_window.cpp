// The bare window plus the first steps of Translator.exe's start-up, to tell
// which of them costs start-up time and memory. The one argument is how many
// steps to take, each on top of the ones before:
//   1  load the DLLs that Translator.exe imports beyond the bare window's
//      (comctl32, ole32, oleaut32, shell32)
//   2  initialise COM for the thread (CoInitialize)
//   3  make the window's font ("MS Sans Serif", height -11) and the fifteen
//      child windows of the command panel, each given that font
// Then, like the bare window: show the window and run the message loop.
#include <windows.h>

#include <objbase.h>

#include <cwchar>
#include <initializer_list>

namespace {

constexpr int kWidth = 606;
constexpr int kHeight = 480;
constexpr wchar_t kClassName[] = L"StepWindow";

LRESULT CALLBACK WindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == WM_DESTROY) {
        PostQuitMessage(0);
        return 0;
    }
    return DefWindowProcW(window, message, wParam, lParam);
}

void LoadImportedDlls() {
    for (const wchar_t* dll : {L"comctl32.dll", L"ole32.dll", L"oleaut32.dll", L"shell32.dll"}) {
        LoadLibraryW(dll); // kept loaded for the life of the process
    }
}

struct Child {
    const wchar_t* windowClass;
    const wchar_t* text;
    DWORD style;
    int left, top, width, height;
};

// The command panel of the main window, at 96 pixels per inch.
const Child kPanelChildren[] = {
    {L"STATIC", L"Text to translate:", 0, 28, 44, 79, 13},
    {L"BUTTON", L"Translate", BS_DEFPUSHBUTTON | WS_TABSTOP, 8, 8, 65, 25},
    {L"COMBOBOX", L"", CBS_DROPDOWNLIST | WS_VSCROLL | WS_TABSTOP, 112, 72, 225, 21 + 8 * 13},
    {L"BUTTON", L"Translate from", BS_GROUPBOX, 352, 8, 161, 97},
    {L"BUTTON", L"English to german", BS_AUTORADIOBUTTON | WS_TABSTOP, 360, 24, 145, 20},
    {L"BUTTON", L"German to English", BS_AUTORADIOBUTTON, 360, 48, 145, 20},
    {L"BUTTON", L"Auto", BS_AUTORADIOBUTTON, 360, 72, 145, 20},
    {L"EDIT", L"", ES_AUTOHSCROLL | WS_TABSTOP, 112, 40, 217, 21},
    {L"BUTTON", L"&Close", WS_TABSTOP, 8, 72, 75, 25},
    {L"BUTTON", L"<<<", WS_TABSTOP, 88, 8, 75, 25},
    {L"BUTTON", L">>>", WS_TABSTOP, 176, 8, 75, 25},
    {L"BUTTON", L"Refresh", WS_TABSTOP, 264, 8, 75, 25},
    {L"BUTTON", L"Home", WS_TABSTOP, 512, 24, 75, 25},
    {L"BUTTON", L"About", WS_TABSTOP, 512, 64, 75, 25},
};

HFONT MakeControls(HWND window, HINSTANCE instance) {
    HDC screen = GetDC(nullptr);
    LOGFONTW lf{};
    lf.lfHeight = MulDiv(-11, GetDeviceCaps(screen, LOGPIXELSY), 96);
    ReleaseDC(nullptr, screen);
    lf.lfWeight = FW_NORMAL;
    lf.lfCharSet = DEFAULT_CHARSET;
    lstrcpynW(lf.lfFaceName, L"MS Sans Serif", LF_FACESIZE);
    HFONT font = CreateFontIndirectW(&lf);
    HWND panel = CreateWindowExW(WS_EX_STATICEDGE, L"STATIC", L"", WS_CHILD | WS_VISIBLE, 0, 0, 598,
                                 121, window, nullptr, instance, nullptr);
    SendMessageW(panel, WM_SETFONT, reinterpret_cast<WPARAM>(font), FALSE);
    for (const auto& c : kPanelChildren) {
        HWND child =
            CreateWindowExW(0, c.windowClass, c.text, WS_CHILD | WS_VISIBLE | c.style, c.left,
                            c.top, c.width, c.height, panel, nullptr, instance, nullptr);
        SendMessageW(child, WM_SETFONT, reinterpret_cast<WPARAM>(font), FALSE);
        if (c.style & CBS_DROPDOWNLIST) {
            for (const wchar_t* entry : {L"english", L"frensh", L"spain", L"italian", L"chinese"}) {
                SendMessageW(child, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(entry));
            }
            SendMessageW(child, CB_SETCURSEL, 0, 0);
        }
    }
    return font;
}

} // namespace

int WINAPI wWinMain(HINSTANCE instance, HINSTANCE, PWSTR commandLine, int show) {
    const long steps = std::wcstol(commandLine, nullptr, 10);
    if (steps >= 1) {
        LoadImportedDlls();
    }
    const bool com = steps >= 2 && SUCCEEDED(CoInitialize(nullptr));

    WNDCLASSW windowClass{};
    windowClass.lpfnWndProc = WindowProc;
    windowClass.hInstance = instance;
    windowClass.hCursor = LoadCursorW(nullptr, IDC_ARROW);
    windowClass.hbrBackground = reinterpret_cast<HBRUSH>(COLOR_BTNFACE + 1);
    windowClass.lpszClassName = kClassName;
    if (!RegisterClassW(&windowClass)) {
        return 1;
    }
    const int left = (GetSystemMetrics(SM_CXSCREEN) - kWidth) / 2;
    const int top = (GetSystemMetrics(SM_CYSCREEN) - kHeight) / 2;
    HWND window = CreateWindowW(kClassName, L"Step window", WS_OVERLAPPEDWINDOW | WS_CLIPCHILDREN,
                                left, top, kWidth, kHeight, nullptr, nullptr, instance, nullptr);
    if (!window) {
        return 1;
    }
    HFONT font = steps >= 3 ? MakeControls(window, instance) : nullptr;
    ShowWindow(window, show);
    UpdateWindow(window);
    MSG msg;
    while (GetMessageW(&msg, nullptr, 0, 0) > 0) {
        TranslateMessage(&msg);
        DispatchMessageW(&msg);
    }
    if (font) {
        DeleteObject(font);
    }
    if (com) {
        CoUninitialize();
    }
    return 0;
}
