/*
 * Starts a program as a child process and watches it. Its handles live in a PROCESS_INFORMATION
 * that is zeroed when start fails, which Started, WaitForExit and the destructor test.
 * WaitForWindow polls the process's top-level windows every 20 ms until one of the class appears,
 * the time runs out, or the process ends. FindTopWindow and FindChildByText pass a search record
 * to the enumeration callback through its LPARAM.
 */
#include "tests/win32/support/program_process.h"

#include "tests/win32/support/test_paths.h"

#include <vector>

namespace testsupport {
namespace {

struct TopSearch {
    DWORD processId;
    const wchar_t* windowClass;
    HWND found;
};

BOOL CALLBACK MatchTop(HWND hwnd, LPARAM lParam) {
    auto* search = reinterpret_cast<TopSearch*>(lParam);
    DWORD pid = 0;
    GetWindowThreadProcessId(hwnd, &pid);
    wchar_t name[128] = {};
    GetClassNameW(hwnd, name, 128);
    if (pid == search->processId && lstrcmpW(name, search->windowClass) == 0) {
        search->found = hwnd;
        // Returning FALSE stops the enumeration at the first match.
        return FALSE;
    }
    return TRUE;
}

struct ChildSearch {
    const wchar_t* text;
    HWND found;
};

BOOL CALLBACK MatchChild(HWND hwnd, LPARAM lParam) {
    auto* search = reinterpret_cast<ChildSearch*>(lParam);
    wchar_t text[256] = {};
    GetWindowTextW(hwnd, text, 256);
    if (lstrcmpW(text, search->text) == 0) {
        search->found = hwnd;
        return FALSE;
    }
    return TRUE;
}

} // namespace

std::wstring CopyTranslatorTo(const std::wstring& dir) {
    const std::wstring copy = dir + L"Translator.exe";
    // FALSE lets the copy overwrite an existing file of that name.
    CopyFileW((ExeDir() + L"Translator.exe").c_str(), copy.c_str(), FALSE);
    return copy;
}

ProgramProcess::ProgramProcess(const std::wstring& exePath, std::optional<WORD> showWindow) {
    // Quoted so spaces in the path do not split the command line; the writable buffer is needed
    // because CreateProcessW may modify it.
    std::wstring commandLine = L"\"" + exePath + L"\"";
    std::vector<wchar_t> line(commandLine.begin(), commandLine.end());
    line.push_back(L'\0');
    STARTUPINFOW startup{};
    startup.cb = sizeof startup;
    if (showWindow) {
        startup.dwFlags = STARTF_USESHOWWINDOW;
        startup.wShowWindow = *showWindow;
    }
    if (!CreateProcessW(exePath.c_str(), line.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr,
                        &startup, &info_)) {
        // Zeroing leaves hProcess null, so Started reports false and the destructor does nothing.
        info_ = {};
    }
}

ProgramProcess::~ProgramProcess() {
    if (info_.hProcess == nullptr) {
        return;
    }
    // A process still running is ended with code 1 and given up to 5 s to go before its handles
    // are closed.
    if (WaitForSingleObject(info_.hProcess, 0) != WAIT_OBJECT_0) {
        TerminateProcess(info_.hProcess, 1);
        WaitForSingleObject(info_.hProcess, 5000);
    }
    CloseHandle(info_.hThread);
    CloseHandle(info_.hProcess);
}

HWND ProgramProcess::WaitForWindow(const wchar_t* windowClass, DWORD timeoutMs) const {
    const DWORD start = GetTickCount();
    for (;;) {
        if (const HWND found = FindTopWindow(Id(), windowClass)) {
            return found;
        }
        // An ended process stops the wait at once instead of waiting out the timeout.
        if (GetTickCount() - start >= timeoutMs || WaitForExit(0)) {
            return nullptr;
        }
        Sleep(20);
    }
}

std::optional<DWORD> ProgramProcess::WaitForExit(DWORD timeoutMs) const {
    if (info_.hProcess == nullptr ||
        WaitForSingleObject(info_.hProcess, timeoutMs) != WAIT_OBJECT_0) {
        return std::nullopt;
    }
    DWORD code = 0;
    GetExitCodeProcess(info_.hProcess, &code);
    return code;
}

HWND FindTopWindow(DWORD processId, const wchar_t* windowClass) {
    TopSearch search{processId, windowClass, nullptr};
    EnumWindows(&MatchTop, reinterpret_cast<LPARAM>(&search));
    return search.found;
}

HWND FindChildByText(HWND parent, const wchar_t* text) {
    ChildSearch search{text, nullptr};
    EnumChildWindows(parent, &MatchChild, reinterpret_cast<LPARAM>(&search));
    return search.found;
}

} // namespace testsupport
