// Translator.exe: looks words up on an online dictionary and shows the
// result page in its window.
#include "forms/win32/application.h"
#include "forms/win32/dpi_awareness.h"
#include "ui/unit1.h"

#include <windows.h>

int WINAPI wWinMain(HINSTANCE, HINSTANCE, PWSTR, int) {
    // Before any window: sharp text on screens scaled above 100 %.
    forms::DeclareSystemDpiAwareness(forms::SystemDpiAwarenessCalls());
    forms::Application application;
    application.CreateForm(ui::Form1);
    application.Run();
    return 0;
}
