/*
 * Drives helper programs for the hotkey tests. The helpers are started from the test directory
 * with quoted paths: hotkey_press.exe presses keys, selection_target.exe shows a selected text,
 * and clipboard_holder.exe keeps the clipboard open. Each helper class waits for its helper's
 * window at construction and posts WM_CLOSE to it on destruction. Its ChildProcess then waits for
 * the helper to end.
 */
#include "tests/win32/support/hotkey_road.h"

#include "tests/win32/support/program_process.h"

#include "tests/win32/support/test_paths.h"

namespace testsupport {
namespace {

std::wstring Quoted(const std::wstring& text) {
    return L"\"" + text + L"\"";
}

} // namespace

const char* const kRoadHotKeyText = "Ctrl+Alt+T\r\n";

// For the road hotkey with holdMs 0 this gives the quoted hotkey_press.exe path followed by " 17
// 18 84" (VK_CONTROL, VK_MENU, 'T').
std::wstring PressKeysCommand(const std::vector<BYTE>& keys, DWORD holdMs) {
    std::wstring line = Quoted(ExeDir() + L"hotkey_press.exe");
    if (holdMs > 0) {
        line += L" --hold-ms=" + std::to_wstring(holdMs);
    }
    for (const BYTE key : keys) {
        line += L" " + std::to_wstring(key);
    }
    return line;
}

void PressKeys(const std::vector<BYTE>& keys, DWORD holdMs) {
    // The exit code is dropped; RunProcess waits up to its default 20000 ms.
    RunProcess(PressKeysCommand(keys, holdMs));
}

void PressRoadHotKey(DWORD holdMs) {
    PressKeys({VK_CONTROL, VK_MENU, 'T'}, holdMs);
}

SelectionTarget::SelectionTarget(const std::wstring& escapedText, const std::function<void()>& pump)
    : process_(std::make_unique<ChildProcess>(Quoted(ExeDir() + L"selection_target.exe") + L" " +
                                              Quoted(escapedText))) {
    // pump runs on every check, so windows of this process keep handling messages while the
    // helper's top-level "SelectionTarget" window is looked for, with a 10000 ms limit.
    WaitFor(
        [&] {
            if (pump) {
                pump();
            }
            window_ = FindTopWindow(process_->Id(), L"SelectionTarget");
            return window_ != nullptr;
        },
        10000);
    if (window_) {
        HoldsTheForeground(window_, pump);
    }
}

SelectionTarget::~SelectionTarget() {
    if (window_) {
        // After this, destroying process_ waits up to 10 seconds for the helper to end.
        PostMessageW(window_, WM_CLOSE, 0, 0);
    }
}

bool SelectionTarget::ToFront() const {
    SetForegroundWindow(window_);
    return WaitFor([this] { return GetForegroundWindow() == window_; }, 3000);
}

ClipboardHolder::ClipboardHolder()
    : process_(std::make_unique<ChildProcess>(Quoted(ExeDir() + L"clipboard_holder.exe"))) {
    WaitFor(
        [this] {
            // Searched among message-only windows by class and by the title the helper shows while
            // it holds the clipboard.
            window_ =
                FindWindowExW(HWND_MESSAGE, nullptr, L"ClipboardHolder", L"clipboard holder: held");
            // Waiting also stops once the helper has exited; window_ then stays null and Holding()
            // is false.
            return window_ != nullptr || process_->ExitCode().has_value();
        },
        10000);
}

ClipboardHolder::~ClipboardHolder() {
    if (window_) {
        PostMessageW(window_, WM_CLOSE, 0, 0);
    }
}

} // namespace testsupport
