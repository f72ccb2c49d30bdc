// Tests of the program's main window made in the test process, on the test desktop.
#pragma once

#include "forms/components.h"
#include "forms/gtk/message_box_shower.h"
#include "ui/unit1.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace testsupport {

// Makes the application and its main window (ui::Form1) for each test, shows
// it on the test desktop (with a window manager) and waits until it is
// active. The message boxes the program shows meanwhile are recorded in
// boxes instead of being shown.
class MainWindowTest : public testing::Test {
  protected:
    void SetUp() override;
    void TearDown() override;

    static std::vector<forms::MessageBoxCall> boxes;
    std::unique_ptr<forms::Application> app_;
};

} // namespace testsupport
