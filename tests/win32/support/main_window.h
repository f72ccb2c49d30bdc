#pragma once

#include "forms/application.h"
#include "ui/unit1.h"

#include <windows.h>

#include <functional>
#include <string>
#include <vector>

namespace testsupport {

// The real main window in this process, built and shown as the program
// does it, with the addresses its browser is handed recorded.
class MainWindow {
  public:
    MainWindow();
    ~MainWindow();
    MainWindow(const MainWindow&) = delete;
    MainWindow& operator=(const MainWindow&) = delete;

    ui::TForm1& form() { return *ui::Form1; }
    forms::Application& application() { return app_; }
    HWND handle() { return ui::Form1->handle(); }

    // Runs the program's message handling until done() holds or the time is up.
    bool PumpUntil(const std::function<bool()>& done, DWORD timeoutMs = 5000);
    // Runs the message handling for a while.
    void Pump(DWORD ms);

    // Every address the browser was handed, in order.
    std::vector<std::wstring> navigations;
    // True once the application was told to end.
    bool terminated = false;

  private:
    forms::Application app_;
};

} // namespace testsupport
