/*
 * Starts one process and measures the time from just before CreateProcess until one of its
 * top-level windows is visible, using two detectors that race: a WinEvent hook on
 * EVENT_OBJECT_SHOW and a poll of EnumWindows every kPollMs. Both report through Noticed, which
 * keeps only the first window found. The hook callback reaches the object through the file-scope
 * pointer watched, which each constructor overwrites, so only the newest instance is watched.
 * Callers run WaitUntilVisible first, since Close posts WM_CLOSE only to the window it found; the
 * destructor kills a process still running and closes both handles.
 */
#include "bench/win32/started_program.h"

#include <psapi.h>

#include <stdexcept>
#include <string>

namespace bench {
namespace {

// The program whose window is awaited; the WinEvent callback has no
// argument of its own to find it by. One program is watched at a time.
StartedProgram* watched = nullptr;

// Wait between two looks at the window list: a sleep, not a spin.
constexpr DWORD kPollMs = 5;

LARGE_INTEGER Now() {
    LARGE_INTEGER now;
    QueryPerformanceCounter(&now);
    return now;
}

std::wstring FolderOf(const std::wstring& path) {
    const auto slash = path.find_last_of(L"\\/");
    return slash == std::wstring::npos ? std::wstring(L".") : path.substr(0, slash);
}

} // namespace

// Counter ticks divided by ticks per second, times 1000; for example 250000 ticks at a 10 MHz
// frequency give 25 ms.
double MillisecondsBetween(const LARGE_INTEGER& from, const LARGE_INTEGER& to) {
    LARGE_INTEGER frequency;
    QueryPerformanceFrequency(&frequency);
    return 1000.0 * static_cast<double>(to.QuadPart - from.QuadPart) /
           static_cast<double>(frequency.QuadPart);
}

StartedProgram::StartedProgram(const std::wstring& path, const std::wstring& arguments) {
    // The hook is in place before the process exists, so no showing can
    // slip by; the callback keeps to this process's windows.
    watched = this;
    // WINEVENT_OUTOFCONTEXT delivers the callback through this thread's message queue, so it runs
    // only while PumpMessages dispatches; if the hook fails, hook_ stays null and polling alone
    // finds the window.
    hook_ = SetWinEventHook(EVENT_OBJECT_SHOW, EVENT_OBJECT_SHOW, nullptr, OnShow, 0, 0,
                            WINEVENT_OUTOFCONTEXT | WINEVENT_SKIPOWNPROCESS);
    STARTUPINFOW startup{};
    startup.cb = sizeof startup;
    std::wstring commandLine = L"\"" + path + L"\"";
    if (!arguments.empty()) {
        commandLine += L" " + arguments;
    }
    const std::wstring folder = FolderOf(path);
    startedAt_ = Now();
    if (!CreateProcessW(path.c_str(), commandLine.data(), nullptr, nullptr, FALSE, 0, nullptr,
                        folder.c_str(), &startup, &process_)) {
        const DWORD error = GetLastError();
        if (hook_) {
            UnhookWinEvent(hook_);
        }
        watched = nullptr;
        throw std::runtime_error("CreateProcess failed with error " + std::to_string(error));
    }
}

StartedProgram::~StartedProgram() {
    if (hook_) {
        UnhookWinEvent(hook_);
    }
    if (watched == this) {
        watched = nullptr;
    }
    // A zero timeout only asks whether the process has ended; one still running is killed and
    // waited on for up to 5 s before its handles are closed.
    if (WaitForSingleObject(process_.hProcess, 0) == WAIT_TIMEOUT) {
        TerminateProcess(process_.hProcess, 1);
        WaitForSingleObject(process_.hProcess, 5000);
    }
    CloseHandle(process_.hThread);
    CloseHandle(process_.hProcess);
}

bool StartedProgram::IsShownWindowOfProcess(HWND window) const {
    DWORD pid = 0;
    GetWindowThreadProcessId(window, &pid);
    // Only a top-level window, whose parent is the desktop, counts, and only once it is visible.
    return pid == process_.dwProcessId && GetAncestor(window, GA_PARENT) == GetDesktopWindow() &&
           IsWindowVisible(window);
}

void StartedProgram::Noticed(HWND window, SeenBy by) {
    // The first notice wins; later windows from either detector change nothing.
    if (window_) {
        return;
    }
    window_ = window;
    seenBy_ = by;
}

void CALLBACK StartedProgram::OnShow(HWINEVENTHOOK, DWORD, HWND window, LONG object, LONG child,
                                     DWORD, DWORD) {
    // The time is read before any filtering, so the checks below do not add to the measured
    // interval.
    const LARGE_INTEGER now = Now();
    StartedProgram* self = watched;
    if (!self || self->window_ || !window || object != OBJID_WINDOW || child != CHILDID_SELF ||
        !self->IsShownWindowOfProcess(window)) {
        return;
    }
    self->visibleAt_ = now;
    self->Noticed(window, SeenBy::WinEvent);
}

BOOL CALLBACK StartedProgram::OnEnumWindow(HWND window, LPARAM self) {
    auto* program = reinterpret_cast<StartedProgram*>(self);
    if (program->IsShownWindowOfProcess(window)) {
        program->Noticed(window, SeenBy::Poll);
        return FALSE;
    }
    return TRUE;
}

void StartedProgram::PumpMessages() {
    MSG msg;
    while (PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) {
        TranslateMessage(&msg);
        DispatchMessageW(&msg);
    }
}

double StartedProgram::WaitUntilVisible(DWORD timeoutMs) {
    const ULONGLONG deadline = GetTickCount64() + timeoutMs;
    while (!window_) {
        // Sleeps up to kPollMs but wakes early when the process ends or input is queued, which
        // includes the hook's events.
        const DWORD woke =
            MsgWaitForMultipleObjects(1, &process_.hProcess, FALSE, kPollMs, QS_ALLINPUT);
        PumpMessages(); // runs the WinEvent callback
        if (window_) {
            break;
        }
        const LARGE_INTEGER now = Now();
        EnumWindows(OnEnumWindow, reinterpret_cast<LPARAM>(this));
        if (window_) {
            // This is the time of the poll pass, so a window found by polling can be reported up
            // to about one poll interval late.
            visibleAt_ = now;
            break;
        }
        // Checked only after a last look at the windows, so a window shown just before the process
        // ended still counts; an ended process or a passed deadline gives -1.
        if (woke == WAIT_OBJECT_0 || GetTickCount64() >= deadline) {
            return -1.0;
        }
    }
    return MillisecondsBetween(startedAt_, visibleAt_);
}

void StartedProgram::Settle(DWORD ms) {
    const ULONGLONG deadline = GetTickCount64() + ms;
    for (ULONGLONG now = GetTickCount64(); now < deadline; now = GetTickCount64()) {
        MsgWaitForMultipleObjects(0, nullptr, FALSE, static_cast<DWORD>(deadline - now),
                                  QS_ALLINPUT);
        PumpMessages();
    }
}

MemoryFigures StartedProgram::Memory() const {
    MemoryFigures figures;
    PROCESS_MEMORY_COUNTERS_EX counters{};
    counters.cb = sizeof counters;
    if (GetProcessMemoryInfo(process_.hProcess,
                             reinterpret_cast<PROCESS_MEMORY_COUNTERS*>(&counters),
                             sizeof counters)) {
        figures.privateUsage = counters.PrivateUsage;
        figures.pagefileUsage = counters.PagefileUsage;
        figures.workingSet = counters.WorkingSetSize;
    }
    // Private bytes the Windows way: the committed private regions.
    MEMORY_BASIC_INFORMATION region;
    const char* address = nullptr;
    // Walks the address space region by region from address zero; VirtualQueryEx fails past the
    // last region, ending the loop, and the check on next stops it if the address would not move
    // forward.
    while (VirtualQueryEx(process_.hProcess, address, &region, sizeof region) == sizeof region) {
        if (region.State == MEM_COMMIT && region.Type == MEM_PRIVATE) {
            figures.privateCommitted += region.RegionSize;
        }
        const char* next = static_cast<const char*>(region.BaseAddress) + region.RegionSize;
        if (next <= address) {
            break;
        }
        address = next;
    }
    return figures;
}

Ending StartedProgram::Close(DWORD timeoutMs) {
    if (window_) {
        PostMessageW(window_, WM_CLOSE, 0, 0);
    }
    const ULONGLONG deadline = GetTickCount64() + timeoutMs;
    for (;;) {
        const ULONGLONG now = GetTickCount64();
        if (now >= deadline) {
            break;
        }
        if (MsgWaitForMultipleObjects(1, &process_.hProcess, FALSE,
                                      static_cast<DWORD>(deadline - now),
                                      QS_ALLINPUT) == WAIT_OBJECT_0) {
            return Ending::ClosedByMessage;
        }
        PumpMessages();
    }
    // Reached at the deadline, and also when no window was ever noticed and so no WM_CLOSE was
    // posted.
    TerminateProcess(process_.hProcess, 1);
    WaitForSingleObject(process_.hProcess, 5000);
    return Ending::Terminated;
}

DWORD StartedProgram::exitCode() const {
    DWORD code = STILL_ACTIVE;
    GetExitCodeProcess(process_.hProcess, &code);
    return code;
}

} // namespace bench
