// The program's declaration that it draws for the screen's real resolution.
#pragma once

#include <windows.h>

namespace forms {

// The system's ways of declaring the awareness, newest first; a way this
// system lacks is null.
struct DpiAwarenessCalls {
    BOOL(WINAPI* setProcessContext)(DPI_AWARENESS_CONTEXT) = nullptr; // Windows 10 1703
    HRESULT(WINAPI* setProcessAwareness)(int) = nullptr;              // Windows 8.1 (shcore)
    BOOL(WINAPI* setProcessAware)() = nullptr;                        // Vista
};

// The calls this system has, looked up at run time so that older systems
// still start.
DpiAwarenessCalls SystemDpiAwarenessCalls() noexcept;

// Declares the process system-DPI-aware: the system then tells it the
// screen's pixels per inch and no longer stretches its windows as pictures
// (blurred at 125 % to 175 %), so the window's own scaling by its font takes
// over. The newest way that exists and takes it is used. The program carries
// no manifest, so it keeps the classic look. Call it before the first window
// is made. True when one of them took the declaration.
bool DeclareSystemDpiAwareness(const DpiAwarenessCalls& calls) noexcept;

} // namespace forms
