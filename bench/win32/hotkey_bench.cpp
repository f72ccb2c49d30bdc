// The hotkey lookup against a program that copies at once: the time from the
// hotkey message to the address handed to the browser, next to the floor (the
// time from sending Ctrl+C to the clipboard's change, without our program),
// then a soak that watches this process's USER, GDI and handle counts.
//
// It hosts the real main window in this process, with the hotkey read from a
// hotkey.txt it writes beside itself (and removes again), and presses the
// hotkey through the system's input. The target is selection_target.exe from
// the same folder. Usage: hotkey_bench [presses] [soak presses]
// (defaults 100 and 1000). Exit code 0, 1 when the run could not be made.

#include "forms/win32/application_peer.h"
#include "forms/win32/browser_control_peer.h"
#include "forms/win32/copy_keystroke.h"
#include "ui/unit1.h"

#include <windows.h>

#include <commctrl.h>

#include <algorithm>
#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <string>
#include <thread>
#include <vector>

namespace {

const char kHotKeyText[] = "Ctrl+Alt+T\r\n";
constexpr WORD kHotKeyKeys[] = {VK_CONTROL, VK_MENU, 'T'};

std::wstring ExeDir() {
    wchar_t path[MAX_PATH];
    const DWORD n = GetModuleFileNameW(nullptr, path, MAX_PATH);
    std::wstring dir(path, n);
    return dir.substr(0, dir.find_last_of(L'\\') + 1);
}

double NowMs() {
    static const double perMs = [] {
        LARGE_INTEGER f;
        QueryPerformanceFrequency(&f);
        return static_cast<double>(f.QuadPart) / 1000.0;
    }();
    LARGE_INTEGER t;
    QueryPerformanceCounter(&t);
    return static_cast<double>(t.QuadPart) / perMs;
}

// hotkey.txt beside this program for as long as it lives.
class HotKeyFile {
  public:
    HotKeyFile() : path_(ExeDir() + L"hotkey.txt") {
        const HANDLE file =
            CreateFileW(path_.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, 0, nullptr);
        DWORD written = 0;
        WriteFile(file, kHotKeyText, sizeof kHotKeyText - 1, &written, nullptr);
        CloseHandle(file);
    }
    ~HotKeyFile() { DeleteFileW(path_.c_str()); }
    HotKeyFile(const HotKeyFile&) = delete;
    HotKeyFile& operator=(const HotKeyFile&) = delete;

  private:
    std::wstring path_;
};

// The program whose selection is copied.
class Target {
  public:
    Target() {
        std::wstring line = L"\"" + ExeDir() + L"selection_target.exe\" Haus";
        STARTUPINFOW startup{};
        startup.cb = sizeof startup;
        if (!CreateProcessW(nullptr, line.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr,
                            &startup, &info_)) {
            info_ = {};
        }
    }
    ~Target() {
        if (window_) {
            PostMessageW(window_, WM_CLOSE, 0, 0);
        }
        if (info_.hProcess) {
            if (WaitForSingleObject(info_.hProcess, 10000) != WAIT_OBJECT_0) {
                TerminateProcess(info_.hProcess, 1);
            }
            CloseHandle(info_.hThread);
            CloseHandle(info_.hProcess);
        }
    }
    Target(const Target&) = delete;
    Target& operator=(const Target&) = delete;

    DWORD Id() const { return info_.dwProcessId; }
    HWND window() const { return window_; }
    void SetWindow(HWND window) { window_ = window; }

  private:
    PROCESS_INFORMATION info_{};
    HWND window_ = nullptr;
};

struct Found {
    DWORD pid;
    HWND window;
};

BOOL CALLBACK FindTarget(HWND hwnd, LPARAM lParam) {
    auto* found = reinterpret_cast<Found*>(lParam);
    DWORD pid = 0;
    GetWindowThreadProcessId(hwnd, &pid);
    wchar_t name[64] = {};
    GetClassNameW(hwnd, name, 64);
    if (pid == found->pid && std::wstring(name) == L"SelectionTarget") {
        found->window = hwnd;
        return FALSE;
    }
    return TRUE;
}

class Bench {
  public:
    Bench() {
        app_.CreateForm(ui::Form1);
        forms::HostOf(ui::Form1->mzGecko).OnBeforeNavigate = [this](const std::wstring&) {
            lastNavigate_ = NowMs();
            ++navigations_;
        };
        app_.ShowMainForm();
        // The handler sets the edit box's text right before it calls the
        // Translate command, which calls Navigate; the browser reports the
        // navigation later, from the message loop.
        SetWindowSubclass(ui::Form1->Editbox1.handle(), &EditProc, 1,
                          reinterpret_cast<DWORD_PTR>(this));
    }
    ~Bench() {
        if (ui::Form1) {
            RemoveWindowSubclass(ui::Form1->Editbox1.handle(), &EditProc, 1);
        }
    }
    Bench(const Bench&) = delete;
    Bench& operator=(const Bench&) = delete;

    bool Ready() const { return ui::Form1 && ui::Form1->hotKey() != 0; }

    // Runs the program's message loop until done() holds or the time is up,
    // stamping the hotkey message as it comes out of the queue.
    bool PumpUntil(const std::function<bool()>& done, DWORD timeoutMs) {
        const ULONGLONG deadline = GetTickCount64() + timeoutMs;
        for (;;) {
            MSG msg;
            while (PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) {
                const bool hotKey = msg.message == WM_HOTKEY;
                if (hotKey) {
                    lastHotKey_ = NowMs();
                }
                forms::ApplicationPeer::HandleMessage(msg, ui::Form1);
                if (hotKey) {
                    lastHandled_ = NowMs();
                }
            }
            if (done()) {
                return true;
            }
            const ULONGLONG now = GetTickCount64();
            if (now >= deadline) {
                return false;
            }
            MsgWaitForMultipleObjects(0, nullptr, FALSE,
                                      static_cast<DWORD>(std::min<ULONGLONG>(deadline - now, 10)),
                                      QS_ALLINPUT);
        }
    }

    bool TargetToFront(HWND target) {
        SetForegroundWindow(target);
        return PumpUntil([target] { return GetForegroundWindow() == target; }, 3000);
    }

    struct PressTimes {
        double textSet;  // hotkey message -> the edit box's text set (Navigate follows)
        double handled;  // hotkey message -> handler done (Navigate, restore, bring to front)
        double navigate; // hotkey message -> the browser's BeforeNavigate event
    };

    // One press of the hotkey: milliseconds from the hotkey message, or
    // negative values when no navigation came.
    PressTimes Press() {
        const int before = navigations_;
        std::vector<INPUT> inputs;
        for (WORD key : kHotKeyKeys) {
            INPUT in{};
            in.type = INPUT_KEYBOARD;
            in.ki.wVk = key;
            inputs.push_back(in);
        }
        for (auto it = std::rbegin(kHotKeyKeys); it != std::rend(kHotKeyKeys); ++it) {
            INPUT in{};
            in.type = INPUT_KEYBOARD;
            in.ki.wVk = *it;
            in.ki.dwFlags = KEYEVENTF_KEYUP;
            inputs.push_back(in);
        }
        SendInput(static_cast<UINT>(inputs.size()), inputs.data(), sizeof(INPUT));
        if (!PumpUntil([&] { return navigations_ > before; }, 5000)) {
            return {-1, -1, -1};
        }
        return {lastTextSet_ - lastHotKey_, lastHandled_ - lastHotKey_,
                lastNavigate_ - lastHotKey_};
    }

    // The floor: Ctrl+C into the target, until the clipboard's sequence
    // number moves; looked at as often as the system lets this thread run.
    static double CopyFloor() {
        const DWORD sequence = GetClipboardSequenceNumber();
        const double start = NowMs();
        forms::SendCopyKeystroke();
        const double deadline = start + 1000;
        while (GetClipboardSequenceNumber() == sequence) {
            if (NowMs() > deadline) {
                return -1;
            }
            Sleep(0);
        }
        return NowMs() - start;
    }

  private:
    static LRESULT CALLBACK EditProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam,
                                     UINT_PTR, DWORD_PTR self) {
        if (message == WM_SETTEXT) {
            reinterpret_cast<Bench*>(self)->lastTextSet_ = NowMs();
        }
        return DefSubclassProc(hwnd, message, wParam, lParam);
    }

    forms::Application app_;
    double lastTextSet_ = 0;
    double lastHotKey_ = 0;
    double lastHandled_ = 0;
    double lastNavigate_ = 0;
    int navigations_ = 0;
};

BOOL CALLBACK FindOwnBox(HWND hwnd, LPARAM lParam) {
    DWORD pid = 0;
    GetWindowThreadProcessId(hwnd, &pid);
    wchar_t name[16] = {};
    GetClassNameW(hwnd, name, 16);
    if (pid == GetCurrentProcessId() && IsWindowVisible(hwnd) && std::wstring(name) == L"#32770") {
        *reinterpret_cast<HWND*>(lParam) = hwnd;
        return FALSE;
    }
    return TRUE;
}

// Closes every message box of this process (an error of a press) and counts
// them, so that a failed press does not stop the run.
class BoxCloser {
  public:
    BoxCloser()
        : thread_([this] {
              while (!stop_) {
                  HWND box = nullptr;
                  EnumWindows(&FindOwnBox, reinterpret_cast<LPARAM>(&box));
                  if (box) {
                      ++closed_;
                      PostMessageW(box, WM_COMMAND, MAKEWPARAM(IDOK, BN_CLICKED), 0);
                      Sleep(200);
                  }
                  Sleep(50);
              }
          }) {}
    ~BoxCloser() {
        stop_ = true;
        thread_.join();
    }
    BoxCloser(const BoxCloser&) = delete;
    BoxCloser& operator=(const BoxCloser&) = delete;
    int Closed() const { return closed_; }

  private:
    std::atomic<bool> stop_{false};
    std::atomic<int> closed_{0};
    std::thread thread_;
};

struct Figures {
    double median, p95;
};

Figures FiguresOf(std::vector<double> samples) {
    std::sort(samples.begin(), samples.end());
    const std::size_t n = samples.size();
    const double median = n % 2 ? samples[n / 2] : (samples[n / 2 - 1] + samples[n / 2]) / 2;
    const std::size_t rank = (95 * n + 99) / 100; // nearest rank
    return {median, samples[std::max<std::size_t>(rank, 1) - 1]};
}

struct Counts {
    DWORD user, gdi, handles; // as the system reports them
    DWORD windows;            // windows of this process, message-only ones included
    DWORD openHandles;        // kernel handle values that are open
};

BOOL CALLBACK CountChild(HWND, LPARAM count) {
    ++*reinterpret_cast<DWORD*>(count);
    return TRUE;
}

BOOL CALLBACK CountOwnWindow(HWND hwnd, LPARAM count) {
    DWORD pid = 0;
    GetWindowThreadProcessId(hwnd, &pid);
    if (pid == GetCurrentProcessId()) {
        ++*reinterpret_cast<DWORD*>(count);
        EnumChildWindows(hwnd, &CountChild, count);
    }
    return TRUE;
}

Counts CountsNow() {
    Counts c{};
    c.user = GetGuiResources(GetCurrentProcess(), GR_USEROBJECTS);
    c.gdi = GetGuiResources(GetCurrentProcess(), GR_GDIOBJECTS);
    GetProcessHandleCount(GetCurrentProcess(), &c.handles);
    EnumWindows(&CountOwnWindow, reinterpret_cast<LPARAM>(&c.windows));
    for (HWND w = FindWindowExW(HWND_MESSAGE, nullptr, nullptr, nullptr); w;
         w = FindWindowExW(HWND_MESSAGE, w, nullptr, nullptr)) {
        CountOwnWindow(w, reinterpret_cast<LPARAM>(&c.windows));
    }
    // Kernel handles are multiples of 4; ask the system about each value.
    for (ULONG_PTR value = 4; value < 0x40000; value += 4) {
        DWORD flags = 0;
        if (GetHandleInformation(reinterpret_cast<HANDLE>(value), &flags)) {
            ++c.openHandles;
        }
    }
    return c;
}

} // namespace

int main(int argc, char** argv) {
    const int presses = argc > 1 ? std::atoi(argv[1]) : 100;
    const int soakPresses = argc > 2 ? std::atoi(argv[2]) : 1000;
    const HotKeyFile hotKeyFile;
    Bench bench;
    if (!bench.Ready()) {
        std::printf("the hotkey could not be read or registered\n");
        return 1;
    }
    const BoxCloser boxCloser;
    Target target;
    Found found{target.Id(), nullptr};
    bench.PumpUntil(
        [&] {
            found.window = nullptr;
            EnumWindows(&FindTarget, reinterpret_cast<LPARAM>(&found));
            return found.window != nullptr;
        },
        10000);
    target.SetWindow(found.window);
    if (!found.window || !bench.TargetToFront(found.window)) {
        std::printf("the target program did not come up\n");
        return 1;
    }

    // Latency and floor, taken in turns so that both see the same load.
    std::vector<double> textSet, handled, latencies, floors;
    for (int i = 0; i < presses; ++i) {
        if (!bench.TargetToFront(found.window)) {
            std::printf("the target did not come to the front (press %d)\n", i);
            return 1;
        }
        const double floor = Bench::CopyFloor();
        if (!bench.TargetToFront(found.window)) {
            std::printf("the target did not come to the front (press %d)\n", i);
            return 1;
        }
        const auto times = bench.Press();
        if (floor < 0 || times.navigate < 0) {
            std::printf("press %d: %s\n", i, floor < 0 ? "no copy" : "no navigation");
            return 1;
        }
        floors.push_back(floor);
        textSet.push_back(times.textSet);
        handled.push_back(times.handled);
        latencies.push_back(times.navigate);
    }
    const Figures t = FiguresOf(textSet);
    const Figures h = FiguresOf(handled);
    const Figures l = FiguresOf(latencies);
    const Figures f = FiguresOf(floors);
    std::printf("presses: %d\n", presses);
    std::printf("hotkey message -> text set, Translate next: median %.2f ms, p95 %.2f ms\n",
                t.median, t.p95);
    std::printf("hotkey message -> handler done (after Navigate: window restored and in front): "
                "median %.2f ms, p95 %.2f ms\n",
                h.median, h.p95);
    std::printf("hotkey message -> browser's BeforeNavigate: median %.2f ms, p95 %.2f ms\n",
                l.median, l.p95);
    std::printf("floor, Ctrl+C -> clipboard change: median %.2f ms, p95 %.2f ms\n", f.median,
                f.p95);
    std::printf("median ratio to the floor (target <= 2.00): text set %.2f, handler done %.2f, "
                "BeforeNavigate %.2f\n",
                t.median / f.median, h.median / f.median, l.median / f.median);

    // Soak.
    const Counts start = CountsNow();
    int failed = 0;
    for (int i = 0; i < soakPresses; ++i) {
        if (!bench.TargetToFront(found.window) || bench.Press().navigate < 0) {
            ++failed;
        }
    }
    const Counts end = CountsNow();
    std::printf("soak: %d presses, %d without navigation; message boxes closed in the whole "
                "run: %d\n",
                soakPresses, failed, boxCloser.Closed());
    std::printf("USER objects: start %lu, end %lu\n", start.user, end.user);
    std::printf("GDI objects: start %lu, end %lu\n", start.gdi, end.gdi);
    std::printf("handles (GetProcessHandleCount): start %lu, end %lu\n", start.handles,
                end.handles);
    std::printf("windows of the process: start %lu, end %lu\n", start.windows, end.windows);
    std::printf("open kernel handles (probed): start %lu, end %lu\n", start.openHandles,
                end.openHandles);
    std::fflush(stdout);
    return 0;
}
