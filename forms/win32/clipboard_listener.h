// Waking as soon as the clipboard changes.
#pragma once

#include <windows.h>

#include <cstdint>
#include <functional>

namespace forms {

// Listens for the system's clipboard updates on a message-only window of its
// own, so that a wait for a change of the clipboard wakes as soon as it
// happens. The change itself is told by the clipboard's sequence number.
// Made once and kept: making the window costs more than a copy takes.
class ClipboardListener {
  public:
    ClipboardListener();
    ~ClipboardListener();
    ClipboardListener(const ClipboardListener&) = delete;
    ClipboardListener& operator=(const ClipboardListener&) = delete;

    // Waits until the clipboard's sequence number differs from sequenceBefore
    // (taken with GetClipboardSequenceNumber before the change was asked for)
    // or boundMs have passed, handing this thread's messages to
    // handleMessages meanwhile (it returns false when the message loop has
    // been told to end; the wait then handles no more). True when the
    // clipboard changed.
    bool WaitForChange(DWORD sequenceBefore, std::uint32_t boundMs,
                       const std::function<bool()>& handleMessages) const;

    // The listening window; it also serves as the owner when the clipboard
    // is opened for reading.
    HWND window() const { return window_; }

  private:
    HWND window_ = nullptr;
    bool listening_ = false;
};

} // namespace forms
