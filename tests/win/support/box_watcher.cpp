/*
 * These helpers find a visible dialog-class (#32770) window belonging to a given process and read
 * its owner, caption, rectangle, static text, icon and visible button texts into a SeenBox.
 * BoxWatcher runs that search on a thread started in its constructor, polling every 20 ms until
 * the timeout. When it finds a box it records it and posts a click of the chosen button. Wait and
 * the destructor both join that thread, so seen_ is read only after the thread has finished with
 * it.
 */
#include "tests/win/support/box_watcher.h"

namespace testsupport {
namespace {

// The buffer holds one more character for the terminating null. It is then shrunk to the count
// GetWindowTextW actually copied.
std::wstring WindowText(HWND hwnd) {
    const int length = GetWindowTextLengthW(hwnd);
    std::wstring text(static_cast<std::size_t>(length) + 1, L'\0');
    text.resize(static_cast<std::size_t>(GetWindowTextW(hwnd, text.data(), length + 1)));
    return text;
}

std::wstring ClassOf(HWND hwnd) {
    wchar_t name[64] = {};
    GetClassNameW(hwnd, name, 64);
    return name;
}

struct Search {
    DWORD processId;
    HWND found;
};

BOOL CALLBACK FindBox(HWND hwnd, LPARAM lParam) {
    auto* search = reinterpret_cast<Search*>(lParam);
    DWORD pid = 0;
    GetWindowThreadProcessId(hwnd, &pid);
    if (pid == search->processId && IsWindowVisible(hwnd) && ClassOf(hwnd) == L"#32770") {
        search->found = hwnd;
        return FALSE;
    }
    return TRUE;
}

// When a box has several non-empty static texts, the last one enumerated ends up in text. Icon
// statics give the icon instead of text, and only visible buttons are listed.
BOOL CALLBACK ReadChild(HWND child, LPARAM lParam) {
    auto* box = reinterpret_cast<SeenBox*>(lParam);
    const std::wstring cls = ClassOf(child);
    const LONG style = GetWindowLongW(child, GWL_STYLE);
    if (cls == L"Static" || cls == L"STATIC") {
        if ((style & SS_TYPEMASK) == SS_ICON) {
            box->icon = reinterpret_cast<HICON>(SendMessageW(child, STM_GETICON, 0, 0));
        } else {
            const std::wstring text = WindowText(child);
            if (!text.empty()) {
                box->text = text;
            }
        }
    } else if ((cls == L"Button" || cls == L"BUTTON") && IsWindowVisible(child)) {
        box->buttons.push_back(WindowText(child));
    }
    return TRUE;
}

} // namespace

HWND FindMessageBox(DWORD processId) {
    Search search{processId, nullptr};
    EnumWindows(&FindBox, reinterpret_cast<LPARAM>(&search));
    return search.found;
}

SeenBox ReadMessageBox(HWND box) {
    SeenBox seen;
    seen.owner = GetWindow(box, GW_OWNER);
    seen.caption = WindowText(box);
    GetWindowRect(box, &seen.rect);
    EnumChildWindows(box, &ReadChild, reinterpret_cast<LPARAM>(&seen));
    return seen;
}

BoxWatcher::BoxWatcher(DWORD processId, int pressButtonId, DWORD timeoutMs)
    : thread_([this, processId, pressButtonId, timeoutMs] {
          // The unsigned subtraction GetTickCount() - start still gives the elapsed time when the
          // tick count wraps around.
          const DWORD start = GetTickCount();
          while (GetTickCount() - start < timeoutMs) {
              if (const HWND box = FindMessageBox(processId)) {
                  Sleep(50); // let the box finish coming up
                  seen_ = ReadMessageBox(box);
                  const HWND button = GetDlgItem(box, pressButtonId);
                  // This posts the same WM_COMMAND a button click sends its dialog, carrying the
                  // button's id and handle.
                  PostMessageW(box, WM_COMMAND, MAKEWPARAM(pressButtonId, BN_CLICKED),
                               reinterpret_cast<LPARAM>(button));
                  done_ = true;
                  return;
              }
              Sleep(20);
          }
          // done_ is set on the timeout path too, leaving seen_ empty.
          done_ = true;
      }) {}

BoxWatcher::~BoxWatcher() {
    if (thread_.joinable()) {
        thread_.join();
    }
}

// Joining first ensures the thread has stopped writing seen_. The result is empty if no box
// appeared before the timeout.
std::optional<SeenBox> BoxWatcher::Wait() {
    if (thread_.joinable()) {
        thread_.join();
    }
    return seen_;
}

} // namespace testsupport
