// Tests of the program's main window made in the test process, on the test desktop.
#include "tests/gtk/support/main_window_test.h"

#include "tests/gtk/support/gtk_virtual_display.h"

#include <chrono>

namespace testsupport {

std::vector<forms::MessageBoxCall> MainWindowTest::boxes;

void MainWindowTest::SetUp() {
    ASSERT_FALSE(StartGtkOnVirtualDisplay(Session::Desktop).empty());
    boxes.clear();
    forms::SetMessageBoxShower([](const forms::MessageBoxCall& call) { boxes.push_back(call); });
    app_ = std::make_unique<forms::Application>();
    app_->CreateForm(ui::Form1);
    app_->ShowMainForm();
    ASSERT_TRUE(WaitUntilActive(ui::Form1->handle()));
}

void MainWindowTest::TearDown() {
    app_.reset();
    forms::SetMessageBoxShower(nullptr);
    PumpGtkFor(std::chrono::milliseconds(20));
}

} // namespace testsupport
