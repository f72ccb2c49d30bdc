// The application object: the platform's set-up, the main window, the message loop.
#pragma once

#include "forms/error_boundary.h"
#include "forms/form.h"
#include "forms/module_path.h"
#include "forms/native.h"

#include <functional>
#include <memory>
#include <string>

namespace forms {

// The platform's side of the application: what the GUI thread needs (OLE,
// GTK) and its message loop. Declared in forms/<platform>/application_peer.h.
class ApplicationPeer;

// The application object: sets the platform up for the GUI thread, owns and
// shows the main window and runs the message loop. Whatever a handler lets
// escape ends at the one error boundary (forms/error_boundary.h) in the
// standard error box, owned by the main window.
class Application {
  public:
    // Throws forms::Error when the platform cannot be set up (no display).
    Application();
    ~Application();
    Application(const Application&) = delete;
    Application& operator=(const Application&) = delete;

    // The executable's file name without folder and extension, letters after
    // the first in lower case.
    const std::wstring& Title() const { return ApplicationTitle(); }

    // Creates the main window, sets reference to it, and runs its OnCreate
    // handler; an error escaping that handler is shown and start-up goes on.
    // An error while the window is made escapes to the caller.
    template <class Form> void CreateForm(Form*& reference) {
        auto form = std::make_unique<Form>(*this);
        reference = form.get();
        forgetMainForm_ = [&reference] { reference = nullptr; };
        mainForm_ = std::move(form);
        SetErrorBoxOwner(mainForm_->handle());
        Guarded([this] { mainForm_->DoCreate(); });
    }

    // Shows the main window as the process was started, runs the message
    // loop until Terminate, then destroys the main window with everything
    // it owns.
    void Run();
    // Ends the message loop.
    void Terminate();

    // The parts of Run, for those who drive the loop themselves: showing the
    // main window, and handling every message waiting (false once the loop
    // has been told to end).
    void ShowMainForm();
    bool ProcessMessages();

    NativeWindow MainWindow() const { return mainForm_ ? mainForm_->handle() : nullptr; }

    // The platform's side, for the platform's components and for tests.
    ApplicationPeer& peer() const { return *peer_; }

  private:
    // Destroys the main window and clears the reference to it.
    void DestroyMainForm();

    // Made first and gone last: the platform stays set up for the window.
    std::unique_ptr<ApplicationPeer> peer_;
    std::unique_ptr<TForm> mainForm_;
    std::function<void()> forgetMainForm_;
};

} // namespace forms
