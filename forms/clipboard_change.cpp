#include "forms/clipboard_change.h"

#include "forms/bounded_wait.h"

namespace forms {
namespace {

// Without the listener's wake-up the wait looks at the sequence number this often.
constexpr std::uint32_t kLookEveryMs = 2;
// With it, a look now and then covers a missed update.
constexpr std::uint32_t kListenedLookEveryMs = 20;

} // namespace

ClipboardChangeWatch::ClipboardChangeWatch() : sequence_(GetClipboardSequenceNumber()) {
    listener_ = CreateWindowExW(0, L"STATIC", L"", 0, 0, 0, 0, 0, HWND_MESSAGE, nullptr,
                                GetModuleHandleW(nullptr), nullptr);
    listening_ = listener_ != nullptr && AddClipboardFormatListener(listener_);
}

ClipboardChangeWatch::~ClipboardChangeWatch() {
    if (listening_) {
        RemoveClipboardFormatListener(listener_);
    }
    if (listener_) {
        DestroyWindow(listener_);
    }
}

bool ClipboardChangeWatch::WaitForChange(std::uint32_t boundMs,
                                         const std::function<bool()>& handleMessages) const {
    bool loopEnded = false;
    const WaitClock clock{[] { return static_cast<std::uint64_t>(GetTickCount64()); },
                          [&](std::uint32_t ms) {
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
            return Changed();
        },
        boundMs, listening_ ? kListenedLookEveryMs : kLookEveryMs, clock);
}

} // namespace forms
