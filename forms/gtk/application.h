// The application object over GTK: the main window and the main loop.
#pragma once

#include "forms/gtk/error_boundary.h"
#include "forms/gtk/form.h"
#include "forms/module_path.h"

#include <gtk/gtk.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace forms {

// The application object: initialises GTK, owns and shows the main window
// and runs the main loop. Whatever a handler lets escape ends at the one
// error boundary (forms/gtk/error_boundary.h) in the standard error box,
// owned by the main window.
class Application {
  public:
    // Initialises GTK; throws forms::Error when there is no display.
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

    // Shows the main window, runs the main loop until Terminate, then
    // destroys the main window with everything it owns.
    void Run();
    // Ends the main loop.
    void Terminate();

    // The parts of Run, for those who drive the loop themselves: showing the
    // main window, and handling every event waiting (false once the loop has
    // been told to end).
    void ShowMainForm();
    bool ProcessMessages();

    GtkWidget* MainWindow() const { return mainForm_ ? mainForm_->handle() : nullptr; }

  private:
    void DestroyMainForm();
    static gboolean OnEndSignal(gpointer self);

    std::unique_ptr<TForm> mainForm_;
    std::function<void()> forgetMainForm_;
    bool terminated_ = false;
    std::vector<guint> signalSources_;
};

} // namespace forms
