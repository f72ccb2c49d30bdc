#pragma once

#include <windows.h>

#include <atomic>
#include <optional>
#include <string>
#include <thread>
#include <vector>

namespace testsupport {

// What a message box showed.
struct SeenBox {
    HWND owner = nullptr;
    std::wstring caption;
    std::wstring text;
    HICON icon = nullptr; // the picture of its icon, if it has one
    std::vector<std::wstring> buttons;
    RECT rect{};
};

// Waits on a thread of its own for a message box of the given process to
// come up, reads it, and closes it with the given button: the box's modal
// loop keeps the thread that shows it busy meanwhile.
class BoxWatcher {
  public:
    explicit BoxWatcher(DWORD processId = GetCurrentProcessId(), int pressButtonId = IDOK,
                        DWORD timeoutMs = 15000);
    ~BoxWatcher();
    BoxWatcher(const BoxWatcher&) = delete;
    BoxWatcher& operator=(const BoxWatcher&) = delete;

    // Joins the watcher; nothing when no box came up in time.
    std::optional<SeenBox> Wait();
    // True once the watcher has closed a box or given up.
    bool Done() const { return done_; }

  private:
    std::atomic<bool> done_{false};
    std::thread thread_;
    std::optional<SeenBox> seen_;
};

// The message box of the process that is up now, if any.
HWND FindMessageBox(DWORD processId);
SeenBox ReadMessageBox(HWND box);

// Which of the system's standard icons (IDI_ERROR, IDI_WARNING,
// IDI_INFORMATION, IDI_QUESTION) the box shows, told by its picture on the
// screen: the icon handle of another process means nothing here. Nullptr
// when the box has no icon or its picture is none of them.
LPCWSTR StandardIconOf(HWND box);

} // namespace testsupport
