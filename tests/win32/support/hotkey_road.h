#pragma once

#include "tests/win32/support/program_process.h"
#include "tests/win32/support/waiting.h"

#include "tests/win32/support/child_process.h"

#include <windows.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace testsupport {

// The hotkey the hotkey tests write into hotkey.txt, and its parts for
// pressing it: Ctrl+Alt+T (with Alt in it, a copy keystroke sent while it is
// still held copies nothing).
extern const char* const kRoadHotKeyText;
constexpr unsigned kRoadHotKeyValue = 0x4000 + 0x8000 + 'T';

// Presses keys from another process as a user does (hotkey_press.exe):
// modifiers first, the key last; it ends when all keys are up. holdMs keeps
// the modifiers down that long after the key.
void PressKeys(const std::vector<BYTE>& keys, DWORD holdMs = 0);
// The command line of that process, for a test that starts it itself and
// lets its own messages flow meanwhile.
std::wstring PressKeysCommand(const std::vector<BYTE>& keys, DWORD holdMs = 0);
// Presses the hotkey of kRoadHotKeyText that way.
void PressRoadHotKey(DWORD holdMs = 0);

// A program in front with a selected text in a focused edit control (the
// helper program selection_target.exe); a line break in the text is given
// as backslash n. Waits until its window has held the foreground for a
// moment (HoldsTheForeground, with pump for a window of this process).
class SelectionTarget {
  public:
    explicit SelectionTarget(const std::wstring& escapedText,
                             const std::function<void()>& pump = {});
    ~SelectionTarget();
    SelectionTarget(const SelectionTarget&) = delete;
    SelectionTarget& operator=(const SelectionTarget&) = delete;

    HWND window() const { return window_; }
    // Brings it back to the front with its edit control focused.
    bool ToFront() const;

  private:
    std::unique_ptr<ChildProcess> process_;
    HWND window_ = nullptr;
};

// Another program holding the clipboard open (clipboard_holder.exe) until destroyed.
class ClipboardHolder {
  public:
    ClipboardHolder();
    ~ClipboardHolder();
    ClipboardHolder(const ClipboardHolder&) = delete;
    ClipboardHolder& operator=(const ClipboardHolder&) = delete;

    bool Holding() const { return window_ != nullptr; }

  private:
    std::unique_ptr<ChildProcess> process_;
    HWND window_ = nullptr;
};

} // namespace testsupport
