// The application object over Win32: OLE, the main window, the message loop.
#include "forms/win32/application_peer.h"

#include "forms/win32/form_peer.h"

namespace forms {

Application::Application() : peer_(std::make_unique<ApplicationPeer>()) {}

Application::~Application() {
    DestroyMainForm();
}

void Application::DestroyMainForm() {
    // The error box owner is cleared before the window it names is destroyed.
    SetErrorBoxOwner(nullptr);
    mainForm_.reset();
    // This sets the caller's pointer, the one CreateForm filled in, to null.
    if (forgetMainForm_) {
        forgetMainForm_();
    }
}

void Application::ShowMainForm() {
    if (!mainForm_) {
        return;
    }
    const HWND main = mainForm_->handle();
    STARTUPINFOW startup{};
    startup.cb = sizeof startup;
    GetStartupInfoW(&startup);
    int show = SW_SHOWNORMAL;
    // Only a maximised start or a minimised start without activation is honoured; any other
    // request shows the window normally.
    if (startup.dwFlags & STARTF_USESHOWWINDOW) {
        if (startup.wShowWindow == SW_SHOWMAXIMIZED) {
            show = SW_SHOWMAXIMIZED;
        } else if (startup.wShowWindow == SW_SHOWMINNOACTIVE) {
            show = SW_SHOWMINNOACTIVE;
        }
    }
    ShowWindow(main, show);
    UpdateWindow(main);
}

void ApplicationPeer::HandleMessage(MSG& msg, TForm* mainForm) {
    // A message the main form handles as a dialog key is neither translated nor dispatched.
    if (mainForm && mainForm->peer().PreTranslateMessage(msg)) {
        return;
    }
    TranslateMessage(&msg);
    DispatchMessageW(&msg);
}

bool Application::ProcessMessages() {
    MSG msg;
    while (PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) {
        if (msg.message == WM_QUIT) {
            // The quit is posted again so that Run's GetMessage loop also sees it and ends.
            PostQuitMessage(static_cast<int>(msg.wParam)); // for the outer loop
            return false;
        }
        ApplicationPeer::HandleMessage(msg, mainForm_.get());
    }
    return true;
}

void Application::Run() {
    if (!mainForm_) {
        return;
    }
    ShowMainForm();
    MSG msg;
    // Both WM_QUIT (0) and a failure (-1) end the loop.
    while (GetMessageW(&msg, nullptr, 0, 0) > 0) {
        ApplicationPeer::HandleMessage(msg, mainForm_.get());
    }
    DestroyMainForm();
}

void Application::Terminate() {
    PostQuitMessage(0);
}

} // namespace forms
