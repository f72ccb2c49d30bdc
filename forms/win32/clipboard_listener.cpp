// Waking as soon as the clipboard changes.
#include "forms/win32/clipboard_listener.h"

#include "forms/bounded_wait.h"
#include "forms/system_wait_clock.h"

namespace forms {
namespace {

// Without the listener's wake-up the wait looks at the sequence number this often.
constexpr std::uint32_t kLookEveryMs = 2;
// With it, a look now and then covers a missed update.
constexpr std::uint32_t kListenedLookEveryMs = 20;

} // namespace

ClipboardListener::ClipboardListener()
    : window_(CreateWindowExW(0, L"STATIC", L"", 0, 0, 0, 0, 0, HWND_MESSAGE, nullptr,
                              GetModuleHandleW(nullptr), nullptr)),
      listening_(window_ != nullptr && AddClipboardFormatListener(window_)) {}

ClipboardListener::~ClipboardListener() {
    if (listening_) {
        RemoveClipboardFormatListener(window_);
    }
    if (window_) {
        DestroyWindow(window_);
    }
}

bool ClipboardListener::WaitForChange(DWORD sequenceBefore, std::uint32_t boundMs,
                                      const std::function<bool()>& handleMessages) const {
    bool loopEnded = false;
    const WaitClock clock{&SystemNowMs, [&](std::uint32_t ms) {
                              if (loopEnded) {
                                  Sleep(ms);
                              } else {
                                  // Wakes for any message of this thread: the listener's update
                                  // among them, and the input of our own focused control.
                                  MsgWaitForMultipleObjectsEx(0, nullptr, ms, QS_ALLINPUT,
                                                              MWMO_INPUTAVAILABLE);
                              }
                          }};
    return WaitUntil(
        [&] {
            if (!loopEnded) {
                loopEnded = !handleMessages();
            }
            return GetClipboardSequenceNumber() != sequenceBefore;
        },
        boundMs, listening_ ? kListenedLookEveryMs : kLookEveryMs, clock);
}

} // namespace forms
