// Translator on Linux desktops (X11): looks words up on an online dictionary
// and shows the result page in its window.
#include "forms/components.h"
#include "forms/escaped_error.h"
#include "forms/gtk/control.h"
#include "ui/unit1.h"

#include <cstdio>
#include <exception>

int main() {
    try {
        forms::Application application;
        application.CreateForm(ui::Form1);
        application.Run();
    } catch (...) {
        // Nothing to show a box in (no display): the terminal gets the reason.
        const auto message = forms::EscapedErrorMessage(std::current_exception());
        std::fprintf(stderr, "Translator: %s\n", forms::ToUtf8(message).c_str());
        return 1;
    }
    return 0;
}
