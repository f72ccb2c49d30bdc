#pragma once

#include <windows.h>

#include <optional>
#include <string>

namespace testsupport {

// Copies Translator.exe of the build into the folder (with a trailing
// backslash) and returns the copy's full path.
std::wstring CopyTranslatorTo(const std::wstring& dir);

// A program started as a separate process, optionally with a show command
// (STARTF_USESHOWWINDOW), as a shortcut set to run minimised or maximised
// starts it. Ended by force on destruction if still running.
class ProgramProcess {
  public:
    explicit ProgramProcess(const std::wstring& exePath, std::optional<WORD> showWindow = {});
    ~ProgramProcess();
    ProgramProcess(const ProgramProcess&) = delete;
    ProgramProcess& operator=(const ProgramProcess&) = delete;

    bool Started() const { return info_.hProcess != nullptr; }
    DWORD Id() const { return info_.dwProcessId; }

    // The process's top-level window of that class (shown or not), waited for.
    HWND WaitForWindow(const wchar_t* windowClass, DWORD timeoutMs = 15000) const;
    // The exit code, once it has ended within the time.
    std::optional<DWORD> WaitForExit(DWORD timeoutMs = 10000) const;

  private:
    PROCESS_INFORMATION info_{};
};

// The top-level window of the process with that class, if there is one.
HWND FindTopWindow(DWORD processId, const wchar_t* windowClass);
// The first descendant of parent whose text is exactly text.
HWND FindChildByText(HWND parent, const wchar_t* text);

} // namespace testsupport
