#pragma once

#include <windows.h>

#include <optional>
#include <string>

namespace testsupport {

// Runs a command line as a separate process and waits for it; returns its
// exit code, or nullopt when it could not be started or did not end within
// the time.
std::optional<DWORD> RunProcess(const std::wstring& commandLine, DWORD timeoutMs = 20000);

// A started process, waited for (and ended, if still running) on destruction.
class ChildProcess {
  public:
    explicit ChildProcess(const std::wstring& commandLine);
    ~ChildProcess();
    ChildProcess(const ChildProcess&) = delete;
    ChildProcess& operator=(const ChildProcess&) = delete;

    bool Started() const { return info_.hProcess != nullptr; }
    DWORD Id() const { return info_.dwProcessId; }
    // The exit code once ended, nullopt while still running.
    std::optional<DWORD> ExitCode() const;

  private:
    PROCESS_INFORMATION info_{};
};

} // namespace testsupport
