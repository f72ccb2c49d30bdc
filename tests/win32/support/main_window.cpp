/*
 * Builds and shows the program's main form through its own application object, recording each
 * address handed to the form's browser host, then waits up to 3 s for foreground and focus.
 * PumpUntil runs the application's message processing until a condition holds or time runs out,
 * waiting at most 20 ms between rounds.
 */
#include "tests/win32/support/main_window.h"

#include "forms/win32/browser_control_peer.h"

namespace testsupport {

MainWindow::MainWindow() {
    app_.CreateForm(ui::Form1);
    // Set before the form is shown, so any navigation made while showing is recorded too.
    forms::HostOf(ui::Form1->mzGecko).OnBeforeNavigate = [this](const std::wstring& address) {
        navigations.push_back(address);
    };
    app_.ShowMainForm();
    SetForegroundWindow(handle());
    PumpUntil([this] { return GetForegroundWindow() == handle() && GetFocus() != nullptr; }, 3000);
}

MainWindow::~MainWindow() {
    // A closed window leaves the quit message for the loop that ran it:
    // the next window of this thread starts without it.
    MSG quit;
    while (PeekMessageW(&quit, nullptr, WM_QUIT, WM_QUIT, PM_REMOVE)) {
    }
}

bool MainWindow::PumpUntil(const std::function<bool()>& done, DWORD timeoutMs) {
    const DWORD start = GetTickCount();
    for (;;) {
        // Once processing reports the end, it is not run again; the condition is still checked
        // until the deadline.
        if (!terminated && !app_.ProcessMessages()) {
            terminated = true;
        }
        if (done()) {
            return true;
        }
        // Unsigned subtraction keeps the elapsed time right across a tick-count wrap.
        const DWORD elapsed = GetTickCount() - start;
        if (elapsed >= timeoutMs) {
            return false;
        }
        MsgWaitForMultipleObjects(0, nullptr, FALSE, std::min<DWORD>(20, timeoutMs - elapsed),
                                  QS_ALLINPUT);
    }
}

void MainWindow::Pump(DWORD ms) {
    PumpUntil([] { return false; }, ms);
}

} // namespace testsupport
