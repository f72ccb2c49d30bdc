// The user of the shared main-window behaviour tests on Windows: the real
// window of this process, driven through SendInput's mouse and keys; the
// addresses its browser is handed and the message boxes it shows are seen;
// the hotkey's target and its key presses are programs of their own.
#include "forms/win32/control_peer.h"
#include "tests/behaviour/main_window_behaviour.h"
#include "tests/win32/support/box_watcher.h"
#include "tests/win32/support/child_process.h"
#include "tests/win32/support/hotkey_road.h"
#include "tests/win32/support/keyboard.h"
#include "tests/win32/support/main_window.h"
#include "tests/win32/support/test_paths.h"

#include <windows.h>

#include <atomic>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace {

// Closes every message box of this process with OK as it comes up, on a
// thread of its own (the box's modal loop holds the window's thread), and
// keeps what it showed.
class BoxCloser {
  public:
    // Polls every 10 ms. After clicking OK it waits until the box's window is gone, so the same
    // box is not read and recorded twice.
    BoxCloser()
        : thread_([this] {
              while (!stop_) {
                  if (const HWND box = testsupport::FindMessageBox(GetCurrentProcessId())) {
                      const testsupport::SeenBox seen = testsupport::ReadMessageBox(box);
                      {
                          std::lock_guard<std::mutex> lock(mutex_);
                          // Kept under the lock because Take runs on the test's thread while this
                          // one appends.
                          boxes_.push_back({seen.caption, seen.text});
                      }
                      // Posted, not sent, so this thread never blocks on the box's modal loop; the
                      // OK click ends the box as a user's would.
                      PostMessageW(box, WM_COMMAND, MAKEWPARAM(IDOK, BN_CLICKED), 0);
                      while (!stop_ && IsWindow(box)) {
                          Sleep(10);
                      }
                  }
                  Sleep(10);
              }
          }) {}
    ~BoxCloser() {
        // Setting stop_ ends both the outer loop and the wait for a box to close, so join returns
        // within about one 10 ms sleep.
        stop_ = true;
        thread_.join();
    }
    std::vector<behaviour::SeenBox> Take() {
        std::lock_guard<std::mutex> lock(mutex_);
        std::vector<behaviour::SeenBox> taken;
        // Swapping empties the record, so each box is handed out once.
        taken.swap(boxes_);
        return taken;
    }

  private:
    // Atomic because the test's thread writes it while the polling thread reads it.
    std::atomic<bool> stop_{false};
    std::mutex mutex_;
    std::vector<behaviour::SeenBox> boxes_;
    // Declared last so the mutex, the vector and stop_ exist before the thread starts using them,
    // and are destroyed only after the destructor has joined it.
    std::thread thread_;
};

// A click of the left mouse button at a point of the screen, through the system's input.
void ClickAtPoint(POINT p) {
    // SendInput's absolute coordinates span 0 to 65535 across the primary screen: on a screen 1920
    // wide, x 959 becomes 959 * 65535 / 1919 = 32750, about the middle.
    const LONG x = p.x * 65535 / (GetSystemMetrics(SM_CXSCREEN) - 1);
    const LONG y = p.y * 65535 / (GetSystemMetrics(SM_CYSCREEN) - 1);
    INPUT inputs[3]{};
    for (INPUT& in : inputs) {
        in.type = INPUT_MOUSE;
        in.mi.dx = x;
        in.mi.dy = y;
    }
    // The pointer is moved first, then pressed and released at the same point, so the click lands
    // where the pointer now is.
    inputs[0].mi.dwFlags = MOUSEEVENTF_MOVE | MOUSEEVENTF_ABSOLUTE;
    inputs[1].mi.dwFlags = MOUSEEVENTF_LEFTDOWN | MOUSEEVENTF_ABSOLUTE;
    inputs[2].mi.dwFlags = MOUSEEVENTF_LEFTUP | MOUSEEVENTF_ABSOLUTE;
    SendInput(3, inputs, sizeof(INPUT));
}

// hotkey.txt beside this program, where the window looks for it, for as
// long as it lives.
class HotKeyFile {
  public:
    // With present false no file is made, path_ stays empty and the destructor deletes nothing.
    explicit HotKeyFile(bool present) {
        if (!present) {
            return;
        }
        path_ = testsupport::ExeDir() + L"hotkey.txt";
        const HANDLE file =
            CreateFileW(path_.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, 0, nullptr);
        // The line ends with CR LF; CREATE_ALWAYS replaces any file left from an earlier run.
        const std::string line = std::string(behaviour::kHotKeyLine) + "\r\n";
        DWORD written = 0;
        WriteFile(file, line.data(), static_cast<DWORD>(line.size()), &written, nullptr);
        CloseHandle(file);
    }
    ~HotKeyFile() {
        if (!path_.empty()) {
            DeleteFileW(path_.c_str());
        }
    }
    HotKeyFile(const HotKeyFile&) = delete;
    HotKeyFile& operator=(const HotKeyFile&) = delete;

  private:
    std::wstring path_;
};

class Win32User : public behaviour::User {
  public:
    // Members are built in declaration order: the hotkey file exists before the window is created,
    // and the box closer starts only after the window is up.
    explicit Win32User(bool withHotKey) : hotKeyFile_(withHotKey) {}

    ui::TForm1& Form() override { return window_.form(); }

    void Click(forms::Control& control) override { ClickWindow(control.handle()); }
    void ClickDirection(int index) override {
        ClickWindow(window_.form().RadioGroup1.ItemHandle(index));
    }
    void PickPairWithKeys(int index) override {
        forms::TComboBox& list = window_.form().ComboBox1;
        SetFocus(list.handle());
        // One key press moves one step toward index, and each step is awaited in ItemIndex; if a
        // press changes nothing within 5 s the test fails instead of looping forever.
        while (list.ItemIndex() != index) {
            const int before = list.ItemIndex();
            testsupport::PressChord({static_cast<WORD>(before < index ? VK_DOWN : VK_UP)});
            if (!window_.PumpUntil([&] { return list.ItemIndex() != before; })) {
                ADD_FAILURE() << "the arrow key left the pair list at " << before;
                return;
            }
        }
        // Lets the handlers of the last change run before the caller checks the result.
        window_.Pump(50);
    }
    void PickPairWithMouse(int index) override {
        const HWND list = window_.form().ComboBox1.handle();
        ClickWindow(list);
        COMBOBOXINFO info{};
        info.cbSize = sizeof info;
        // The drop-down list is a window of its own; its handle is usable only once
        // GetComboBoxInfo reports it and it is shown.
        if (!window_.PumpUntil([&] {
                return GetComboBoxInfo(list, &info) && info.hwndList &&
                       IsWindowVisible(info.hwndList);
            })) {
            ADD_FAILURE() << "the pair list did not open";
            return;
        }
        RECT item{};
        // The item rectangle is in the list's client coordinates, so its centre is turned into
        // screen coordinates before the click.
        SendMessageW(info.hwndList, LB_GETITEMRECT, static_cast<WPARAM>(index),
                     reinterpret_cast<LPARAM>(&item));
        POINT centre{(item.left + item.right) / 2, (item.top + item.bottom) / 2};
        ClientToScreen(info.hwndList, &centre);
        ClickAtPoint(centre);
        window_.PumpUntil([&] { return !IsWindowVisible(info.hwndList); });
        window_.Pump(50);
    }
    void Type(const std::string& text) override {
        for (const char c : text) {
            // Letter virtual-key codes equal the upper-case ASCII letters, so lower case is sent
            // as that code and upper case adds Shift: "aB" presses 'A', then Shift with 'B'. Other
            // characters are sent as their own code.
            if (c >= 'a' && c <= 'z') {
                testsupport::PressChord({static_cast<WORD>(c - 'a' + 'A')});
            } else if (c >= 'A' && c <= 'Z') {
                testsupport::PressChord({VK_SHIFT, static_cast<WORD>(c)});
            } else {
                testsupport::PressChord({static_cast<WORD>(c == ' ' ? VK_SPACE : c)});
            }
            window_.Pump(10);
        }
        window_.Pump(50);
    }
    void PressEnterIn(forms::Control& control) override {
        SetFocus(control.handle());
        testsupport::PressChord({VK_RETURN});
        window_.Pump(200);
    }
    bool FocusIsOn(forms::Control& control) override {
        const HWND focus = GetFocus();
        // Focus on a child window of the control counts as focus on it.
        return focus == control.handle() || IsChild(control.handle(), focus);
    }

    void SelectElsewhere(const std::wstring& text) override {
        // The earlier target is destroyed before the new one is made, so two never exist at once.
        target_.reset();
        target_ =
            std::make_unique<testsupport::SelectionTarget>(text, [this] { window_.Pump(10); });
    }
    void PressHotKey() override {
        // Pressed from another process while the window's messages flow.
        testsupport::ChildProcess presser(
            testsupport::PressKeysCommand({VK_CONTROL, VK_MENU, 'T'}));
        if (!presser.Started()) {
            ADD_FAILURE() << "the key presser did not start";
            return;
        }
        // Pumping while waiting up to 10 s lets the window handle the hotkey the child sends; the
        // child's exit marks that its presses are done.
        window_.PumpUntil([&] { return presser.ExitCode().has_value(); }, 10000);
    }
    bool MinimiseToTray() override {
        // Succeeds only when the window becomes hidden; being minimised alone does not count.
        ShowWindow(window_.handle(), SW_MINIMIZE);
        return window_.PumpUntil([&] { return !IsWindowVisible(window_.handle()); });
    }
    bool IsInFront() override {
        // Waits up to 5 s, since reaching the front may take several rounds of messages.
        return window_.PumpUntil([&] {
            const HWND window = window_.handle();
            return GetForegroundWindow() == window && IsWindowVisible(window) && !IsIconic(window);
        });
    }

    std::vector<behaviour::SeenBox> TakeBoxes() override { return boxes_.Take(); }
    std::vector<std::wstring> TakeAddresses(std::size_t count) override {
        // Waits for count addresses beyond those already handed out, then returns every new one:
        // fewer if the wait timed out, more if extra arrived. seen_ moves to the end so the next
        // call starts after them.
        window_.PumpUntil([&] { return window_.navigations.size() >= seen_ + count; });
        std::vector<std::wstring> addresses(window_.navigations.begin() +
                                                static_cast<std::ptrdiff_t>(seen_),
                                            window_.navigations.end());
        seen_ = window_.navigations.size();
        return addresses;
    }
    void Settle() override { window_.Pump(200); }

  private:
    void ClickWindow(HWND window) {
        testsupport::ClickAt(window);
        // The pause lets the click's messages and their handlers run before the next step.
        window_.Pump(150);
    }

    // Destroyed in reverse order: the selection target and box closer go first, then the window,
    // and the hotkey file is deleted last, after the window is gone.
    HotKeyFile hotKeyFile_;
    testsupport::MainWindow window_;
    BoxCloser boxes_;
    // The other program whose selection the hotkey takes.
    std::unique_ptr<testsupport::SelectionTarget> target_;
    std::size_t seen_ = 0;
};

} // namespace

namespace behaviour {

// Each call makes a fresh user, with its own window, box closer and optional hotkey file.
std::unique_ptr<User> MakeUser(bool withHotKey) {
    return std::make_unique<Win32User>(withHotKey);
}

} // namespace behaviour
