// Translator.exe: looks words up on an online dictionary and shows the
// result page in its window.
#include "forms/application.h"
#include "ui/unit1.h"

#include <windows.h>

int WINAPI wWinMain(HINSTANCE, HINSTANCE, PWSTR, int) {
    forms::Application application;
    application.CreateForm(ui::Form1);
    application.Run();
    return 0;
}
