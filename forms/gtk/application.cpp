// The application object over GTK: the main window and the main loop.
#include "forms/gtk/application.h"

#include "forms/error.h"

namespace forms {

Application::Application() {
    if (!gtk_init_check(nullptr, nullptr)) {
        throw Error(L"The program needs a graphical desktop: no X display could be opened");
    }
}

Application::~Application() {
    DestroyMainForm();
}

void Application::Run() {
    ShowMainForm();
    if (!terminated_) {
        gtk_main();
    }
    DestroyMainForm();
}

void Application::Terminate() {
    terminated_ = true;
    if (gtk_main_level() > 0) {
        gtk_main_quit();
    }
}

void Application::ShowMainForm() {
    if (mainForm_) {
        gtk_widget_show(mainForm_->handle());
    }
}

bool Application::ProcessMessages() {
    while (!terminated_ && gtk_events_pending()) {
        gtk_main_iteration_do(FALSE);
    }
    return !terminated_;
}

void Application::DestroyMainForm() {
    if (!mainForm_) {
        return;
    }
    SetErrorBoxOwner(nullptr);
    mainForm_.reset();
    if (forgetMainForm_) {
        forgetMainForm_();
        forgetMainForm_ = nullptr;
    }
}

} // namespace forms
