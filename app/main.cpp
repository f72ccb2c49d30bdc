// Translator: looks words up on an online dictionary and shows the result
// page in its window.
#include "forms/application.h"
#include "forms/program.h"
#include "ui/unit1.h"

int ProgramMain() {
    forms::Application application;
    application.CreateForm(ui::Form1);
    application.Run();
    return 0;
}
