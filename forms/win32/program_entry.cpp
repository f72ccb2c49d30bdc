// The Windows entry point: the process-wide settings before any window, then
// the program's body through its last error boundary.
#include "forms/program.h"
#include "forms/win32/dpi_awareness.h"

#include <windows.h>

int WINAPI wWinMain(HINSTANCE, HINSTANCE, PWSTR, int) {
    // Before any window: sharp text on screens scaled above 100 %.
    forms::DeclareSystemDpiAwareness(forms::SystemDpiAwarenessCalls());
    return forms::RunProgram(ProgramMain);
}
