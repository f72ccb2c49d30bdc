// The standard error box and the simple message box.
#include "forms/message_boxes.h"

#include <windows.h>

#include "forms/error_text.h"

namespace forms {
namespace {

// Centres the next message box of this thread on the screen when it is
// activated. The hook lives for one call only.
class CentreNextBoxOnScreen {
  public:
    // The hook is a CBT hook for the calling thread only, and its handle goes into a thread_local,
    // so the static Hook can find and remove it without any object pointer.
    CentreNextBoxOnScreen() {
        current_ =
            SetWindowsHookExW(WH_CBT, &CentreNextBoxOnScreen::Hook, nullptr, GetCurrentThreadId());
    }
    ~CentreNextBoxOnScreen() {
        // Still hooked when the box never came up.
        if (current_) {
            UnhookWindowsHookEx(current_);
        }
        // Clearing the handle leaves nothing stale for the next instance on the same thread.
        current_ = nullptr;
    }
    CentreNextBoxOnScreen(const CentreNextBoxOnScreen&) = delete;
    CentreNextBoxOnScreen& operator=(const CentreNextBoxOnScreen&) = delete;

  private:
    // On the first activation of a window of class "#32770", the box is moved so that it is
    // centred on the primary screen. For example, a 300 x 120 box on a 1920 x 1080 screen goes to
    // (810, 480). SWP_NOSIZE and SWP_NOZORDER keep its size and order.
    static LRESULT CALLBACK Hook(int code, WPARAM wParam, LPARAM lParam) {
        if (code == HCBT_ACTIVATE) {
            const HWND box = reinterpret_cast<HWND>(wParam);
            // A longer class name is cut to 15 characters and so can never equal the six-character
            // name it is compared with.
            wchar_t cls[16] = {};
            GetClassNameW(box, cls, 16);
            if (lstrcmpW(cls, L"#32770") == 0) {
                RECT r;
                GetWindowRect(box, &r);
                const int w = r.right - r.left;
                const int h = r.bottom - r.top;
                SetWindowPos(box, nullptr, (GetSystemMetrics(SM_CXSCREEN) - w) / 2,
                             (GetSystemMetrics(SM_CYSCREEN) - h) / 2, 0, 0,
                             SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
                // current_ is cleared before unhooking so that the destructor does not unhook a
                // second time.
                const HHOOK self = current_;
                current_ = nullptr;
                UnhookWindowsHookEx(self);
                return CallNextHookEx(nullptr, code, wParam, lParam);
            }
        }
        return CallNextHookEx(nullptr, code, wParam, lParam);
    }

    static thread_local HHOOK current_;
};

thread_local HHOOK CentreNextBoxOnScreen::current_ = nullptr;

} // namespace

void ShowErrorBox(NativeWindow owner, const std::wstring& message, const std::wstring& title) {
    MessageBoxW(owner, ErrorBoxText(message).c_str(), title.c_str(), MB_OK | MB_ICONERROR);
}

void ShowSimpleMessage(NativeWindow owner, const std::wstring& text, const std::wstring& title) {
    // The hook lives until MessageBoxW returns, so only this box is centred, and the hook is gone
    // afterwards whether or not the box appeared.
    CentreNextBoxOnScreen centre;
    MessageBoxW(owner, text.c_str(), title.c_str(), MB_OK);
}

void ShowAnsiMessageBox(NativeWindow owner, const std::string& text, const char* caption,
                        MessageIcon icon) {
    // Any icon value other than Information gets the error icon.
    MessageBoxA(owner, text.c_str(), caption,
                icon == MessageIcon::Information ? MB_ICONINFORMATION : MB_ICONERROR);
}

} // namespace forms
