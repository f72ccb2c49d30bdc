// The application object over GTK: the main window and the main loop.
#include "forms/gtk/application_peer.h"

#include "forms/error.h"

#include <glib-unix.h>
#include <gtk/gtk.h>

#include <csignal>

namespace forms {

ApplicationPeer::ApplicationPeer(Application& application) : application_(application) {
    // X11 only, on a Wayland session through XWayland: the hotkey and the
    // selection are X11's, and so is the window they bring to the front.
    gdk_set_allowed_backends("x11");
    if (!gtk_init_check(nullptr, nullptr)) {
        throw Error(L"The program needs a graphical desktop: no X display could be opened");
    }
    // Ending the session, Ctrl+C in the terminal that started us and kill
    // end the program as its Close button does: the window, the tray icon and
    // the hotkey go in order and the exit code is 0.
    for (int signal : {SIGTERM, SIGINT, SIGHUP}) {
        signalSources_.emplace_back(g_unix_signal_add(signal, &ApplicationPeer::OnEndSignal, this));
    }
}

gboolean ApplicationPeer::OnEndSignal(gpointer self) {
    static_cast<ApplicationPeer*>(self)->application_.Terminate();
    return G_SOURCE_CONTINUE;
}

void ApplicationPeer::Terminate() {
    terminated_ = true;
    if (gtk_main_level() > 0) {
        gtk_main_quit();
    }
}

Application::Application() : peer_(std::make_unique<ApplicationPeer>(*this)) {}

Application::~Application() {
    DestroyMainForm();
}

void Application::Run() {
    ShowMainForm();
    if (!peer_->terminated()) {
        gtk_main();
    }
    DestroyMainForm();
}

void Application::Terminate() {
    peer_->Terminate();
}

void Application::ShowMainForm() {
    if (mainForm_) {
        gtk_widget_show(mainForm_->handle());
    }
}

bool Application::ProcessMessages() {
    while (!peer_->terminated() && gtk_events_pending()) {
        gtk_main_iteration_do(FALSE);
    }
    return !peer_->terminated();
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
