#pragma once

#include <windows.h>

#include <cstdint>
#include <functional>

namespace forms {

// Notices a change of the clipboard after the moment it is made. It listens
// for the system's clipboard updates on a message-only window of its own, so
// that a wait wakes as soon as the clipboard changes; the change itself is
// told by the clipboard's sequence number.
class ClipboardChangeWatch {
  public:
    ClipboardChangeWatch();
    ~ClipboardChangeWatch();
    ClipboardChangeWatch(const ClipboardChangeWatch&) = delete;
    ClipboardChangeWatch& operator=(const ClipboardChangeWatch&) = delete;

    bool Changed() const { return GetClipboardSequenceNumber() != sequence_; }

    // Waits until the clipboard has changed or boundMs have passed, handing
    // this thread's messages to handleMessages whenever some are waiting
    // (it returns false when the message loop has been told to end, which
    // ends the wait). True when the clipboard changed.
    bool WaitForChange(std::uint32_t boundMs, const std::function<bool()>& handleMessages) const;

  private:
    DWORD sequence_;
    HWND listener_ = nullptr;
    bool listening_ = false;
};

} // namespace forms
