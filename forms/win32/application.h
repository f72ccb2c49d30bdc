// The application object: OLE, the main window, the message loop.
#pragma once

#include "forms/win32/error_boundary.h"
#include "forms/win32/form.h"
#include "forms/module_path.h"

#include <ole2.h>
#include <windows.h>

#include <functional>
#include <memory>
#include <string>

namespace forms {

// OLE for the GUI thread, for as long as it lives: a single-threaded COM
// apartment plus what the browser control needs beyond COM (the OLE
// clipboard it copies a page's text with, drag and drop out of a page, in-place
// activation), which the platform documents as needing OleInitialize.
class OleApartment {
  public:
    OleApartment() : initialised_(SUCCEEDED(OleInitialize(nullptr))) {}
    ~OleApartment() {
        if (initialised_) {
            OleUninitialize();
        }
    }
    OleApartment(const OleApartment&) = delete;
    OleApartment& operator=(const OleApartment&) = delete;

  private:
    bool initialised_;
};

// The application object: initialises OLE, owns and shows the main window
// and runs the message loop. Whatever a handler lets escape, here or in a
// window procedure, ends at the one error boundary (forms/error_boundary.h)
// in the standard error box, owned by the main window.
class Application {
  public:
    Application();
    ~Application();
    Application(const Application&) = delete;
    Application& operator=(const Application&) = delete;

    // The executable's file name without folder and extension, letters after
    // the first in lower case.
    const std::wstring& Title() const { return ApplicationTitle(); }

    // Creates the main window, sets reference to it, and runs its OnCreate
    // handler; an error escaping that handler is shown and start-up goes on.
    template <class Form> void CreateForm(Form*& reference) {
        auto form = std::make_unique<Form>(*this);
        reference = form.get();
        forgetMainForm_ = [&reference] { reference = nullptr; };
        mainForm_ = std::move(form);
        SetErrorBoxOwner(mainForm_->handle());
        Guarded([this] { mainForm_->DoCreate(); });
    }

    // Shows the main window as the process was started (maximised, minimised
    // or normal), runs the message loop until Terminate, then destroys the
    // main window with everything it owns.
    void Run();
    // Ends the message loop.
    void Terminate();

    // The parts of Run, for those who drive the loop themselves: showing the
    // main window as the process was started, and handling every message
    // waiting in the queue (false once the loop has been told to end).
    void ShowMainForm();
    bool ProcessMessages();
    // Handles one message the way the loop does.
    void HandleMessage(MSG& msg);

    HWND MainWindow() const { return mainForm_ ? mainForm_->handle() : nullptr; }

  private:
    OleApartment ole_;
    std::unique_ptr<TForm> mainForm_;
    // Destroys the main window and clears the reference to it.
    void DestroyMainForm();

    std::function<void()> forgetMainForm_;
};

} // namespace forms
