/*
 * Starts processes with CreateProcessW. RunProcess waits for one with a time limit, and
 * ChildProcess keeps a process's handles so its exit code can be polled. When a ChildProcess is
 * destroyed it waits up to 10 seconds, then ends the process if it is still running.
 */
#include "tests/win32/support/child_process.h"

#include <vector>

namespace testsupport {
namespace {

bool Start(const std::wstring& commandLine, PROCESS_INFORMATION& info) {
    // CreateProcessW may write into its command line, so a writable, null-terminated copy is
    // passed.
    std::vector<wchar_t> line(commandLine.begin(), commandLine.end());
    line.push_back(L'\0');
    STARTUPINFOW startup{};
    startup.cb = sizeof startup;
    return CreateProcessW(nullptr, line.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr,
                          &startup, &info) != FALSE;
}

} // namespace

std::optional<DWORD> RunProcess(const std::wstring& commandLine, DWORD timeoutMs) {
    PROCESS_INFORMATION info{};
    if (!Start(commandLine, info)) {
        return std::nullopt;
    }
    std::optional<DWORD> result;
    if (WaitForSingleObject(info.hProcess, timeoutMs) == WAIT_OBJECT_0) {
        DWORD code = 0;
        GetExitCodeProcess(info.hProcess, &code);
        result = code;
    } else {
        // On timeout the process is ended with code 1 and result stays nullopt.
        TerminateProcess(info.hProcess, 1);
    }
    CloseHandle(info.hThread);
    CloseHandle(info.hProcess);
    return result;
}

ChildProcess::ChildProcess(const std::wstring& commandLine) {
    if (!Start(commandLine, info_)) {
        // Resetting leaves hProcess null, which Started(), ExitCode() and the destructor read as
        // "never started".
        info_ = {};
    }
}

ChildProcess::~ChildProcess() {
    if (info_.hProcess == nullptr) {
        return;
    }
    if (WaitForSingleObject(info_.hProcess, 10000) != WAIT_OBJECT_0) {
        TerminateProcess(info_.hProcess, 1);
    }
    CloseHandle(info_.hThread);
    CloseHandle(info_.hProcess);
}

std::optional<DWORD> ChildProcess::ExitCode() const {
    DWORD code = 0;
    // While the process still runs, GetExitCodeProcess reports STILL_ACTIVE, which becomes nullopt
    // here.
    if (info_.hProcess == nullptr || !GetExitCodeProcess(info_.hProcess, &code) ||
        code == STILL_ACTIVE) {
        return std::nullopt;
    }
    return code;
}

} // namespace testsupport
