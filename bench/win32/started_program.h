// One started program of the start-up benchmark: its process, the moment its
// top-level window became visible, its memory, and its closing.
#pragma once

#include <windows.h>

#include <string>

namespace bench {

// Memory figures of a process, in bytes, as the system reports them.
struct MemoryFigures {
    SIZE_T privateUsage = 0;     // PROCESS_MEMORY_COUNTERS_EX.PrivateUsage
    SIZE_T pagefileUsage = 0;    // PROCESS_MEMORY_COUNTERS.PagefileUsage
    SIZE_T workingSet = 0;       // PROCESS_MEMORY_COUNTERS.WorkingSetSize
    SIZE_T privateCommitted = 0; // committed MEM_PRIVATE regions, by VirtualQueryEx
};

// How the visible window was noticed first.
enum class SeenBy { Nothing, WinEvent, Poll };

// How the program ended.
enum class Ending { ClosedByMessage, Terminated };

class StartedProgram {
  public:
    // Starts the program with the given arguments and its own folder as
    // working folder, and notes the time just before CreateProcess.
    StartedProgram(const std::wstring& path, const std::wstring& arguments);
    ~StartedProgram();
    StartedProgram(const StartedProgram&) = delete;
    StartedProgram& operator=(const StartedProgram&) = delete;

    // Waits until a top-level window of the process is visible, for at most
    // timeoutMs. Returns the milliseconds from CreateProcess to that moment,
    // or a negative value when the process ended or the time ran out.
    double WaitUntilVisible(DWORD timeoutMs);

    // Lets the program run for the given time while this thread keeps
    // handling its own messages.
    void Settle(DWORD ms);

    MemoryFigures Memory() const;

    // Sends WM_CLOSE to the visible window and waits for the process to end;
    // terminates it only when it has not ended after timeoutMs.
    Ending Close(DWORD timeoutMs);

    bool hooked() const { return hook_ != nullptr; }
    SeenBy seenBy() const { return seenBy_; }
    HWND window() const { return window_; }
    DWORD exitCode() const;

  private:
    static void CALLBACK OnShow(HWINEVENTHOOK, DWORD, HWND, LONG, LONG, DWORD, DWORD);
    static BOOL CALLBACK OnEnumWindow(HWND, LPARAM);
    bool IsShownWindowOfProcess(HWND window) const;
    void Noticed(HWND window, SeenBy by);
    void PumpMessages();

    PROCESS_INFORMATION process_{};
    LARGE_INTEGER startedAt_{};
    LARGE_INTEGER visibleAt_{};
    HWND window_ = nullptr;
    SeenBy seenBy_ = SeenBy::Nothing;
    HWINEVENTHOOK hook_ = nullptr;
};

// Milliseconds between two QueryPerformanceCounter readings.
double MillisecondsBetween(const LARGE_INTEGER& from, const LARGE_INTEGER& to);

} // namespace bench
