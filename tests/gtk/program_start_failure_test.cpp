// A program whose main window cannot be made ends at the last error boundary:
// with a display the standard error box shows why (no owner, the application
// title as caption), standard error tells it in any case, and the exit code is 1.
#include "tests/gtk/support/child_program.h"
#include "tests/gtk/support/gtk_virtual_display.h"

#include <gtest/gtest.h>

#include <gtk/gtk.h>
#include <signal.h>

#include <chrono>
#include <string>
#include <vector>

namespace {

using std::chrono::milliseconds;
using testsupport::ChildProgram;

constexpr milliseconds kWait{15000};
// The executable's name as the application title makes it.
const std::string kTitle = "gtk_start_failure_program";

const struct Failure {
    const char* how;
    const char* text; // what the box and standard error tell
} kFailures[] = {
    {"container", "A control was described inside something that holds no controls"},
    {"component", "The word list could not be read"},
};

// The program's standard output and error, line by line, and its exit code.
struct Outcome {
    std::vector<std::string> lines;
    int status = -1;
};

Outcome RunProgram(const std::vector<std::string>& environment) {
    // env takes its options (-u) before any setting.
    std::vector<std::string> command = {"env"};
    command.insert(command.end(), environment.begin(), environment.end());
    command.insert(command.end(), {"ASAN_OPTIONS=detect_leaks=0", "sh", "-c",
                                   "exec 2>&1; exec \"$0\"", START_FAILURE_PROGRAM});
    ChildProgram program(command);
    Outcome run;
    for (std::string line; !(line = program.ReadLine(kWait)).empty();) {
        run.lines.push_back(line);
    }
    run.status = program.Wait();
    return run;
}

std::string Joined(const std::vector<std::string>& lines) {
    std::string all;
    for (const auto& line : lines) {
        all += line + "\n";
    }
    return all;
}

TEST(ProgramStartFailure, WithADisplayTheErrorBoxAndStandardErrorTellWhyAndTheExitCodeIsOne) {
    ASSERT_FALSE(testsupport::StartGtkOnVirtualDisplay().empty()) << "Xvfb did not start";
    for (const Failure& f : kFailures) {
        SCOPED_TRACE(f.how);
        const Outcome run =
            RunProgram({"START_FAILURE=" + std::string(f.how), "START_FAILURE_RECORD=1"});
        EXPECT_EQ(run.status, 1);
        // The standard error box: no owner, the error icon, the full-stop rule.
        const std::string box = "box|0|" + std::to_string(static_cast<int>(GTK_MESSAGE_ERROR)) +
                                "|" + kTitle + "|" + f.text + ".";
        const std::string line = "Translator: " + std::string(f.text);
        EXPECT_EQ(run.lines, (std::vector<std::string>{line, box})) << Joined(run.lines);
    }
}

// The id of a visible window with exactly this name, or empty.
std::string WindowNamed(const std::string& name) {
    ChildProgram search({"xdotool", "search", "--onlyvisible", "--name", "^" + name + "$"});
    const std::string id = search.ReadLine(milliseconds(2000));
    search.Wait();
    return id;
}

TEST(ProgramStartFailure, TheErrorBoxIsReallyShownAndTheProgramEndsWhenItIsClosed) {
    ASSERT_FALSE(testsupport::StartGtkOnVirtualDisplay(testsupport::Session::Desktop).empty())
        << "Xvfb or openbox did not start";
    ChildProgram program(
        {"env", "START_FAILURE=container", "ASAN_OPTIONS=detect_leaks=0", START_FAILURE_PROGRAM});
    ASSERT_TRUE(program.Started());
    std::string box;
    ASSERT_TRUE(
        testsupport::PumpGtkUntil([&] { return !(box = WindowNamed(kTitle)).empty(); }, kWait))
        << "no box with the caption " << kTitle << " (Debian: xdotool)";
    // The program waits for the box.
    int status = 0;
    EXPECT_FALSE(program.Ended(milliseconds(300), status));
    // Enter presses its OK button.
    ChildProgram({"xdotool", "windowactivate", "--sync", box, "key", "Return"}).Wait();
    ASSERT_TRUE(program.Ended(kWait, status)) << "the box did not close";
    EXPECT_EQ(status, 1);
}

TEST(ProgramStartFailure, WithoutADisplayStandardErrorTellsWhyAndTheExitCodeIsOne) {
    std::vector<std::string> environment = {"-u",
                                            "DISPLAY",
                                            "-u",
                                            "WAYLAND_DISPLAY",
                                            "START_FAILURE=container",
                                            "START_FAILURE_RECORD=1"};
    const Outcome run = RunProgram(environment);
    EXPECT_EQ(run.status, 1);
    // The application cannot be made: no box, the reason on standard error.
    ASSERT_EQ(run.lines.size(), 1u) << Joined(run.lines);
    EXPECT_EQ(run.lines[0], "Translator: The program needs a graphical desktop: no X display "
                            "could be opened");
}

TEST(ProgramStartFailure, AWindowThatIsMadeEndsWithExitCodeZeroAndNoBox) {
    ASSERT_FALSE(testsupport::StartGtkOnVirtualDisplay().empty()) << "Xvfb did not start";
    // The window is made; the program then ends at once, as a closed window does.
    std::vector<std::string> command = {"env", "ASAN_OPTIONS=detect_leaks=0", "START_FAILURE=none",
                                        "START_FAILURE_RECORD=1", START_FAILURE_PROGRAM};
    ChildProgram program(command);
    ASSERT_TRUE(program.Started());
    // Its window shows once it is made.
    ASSERT_TRUE(
        testsupport::PumpGtkUntil([] { return !WindowNamed("Start failure").empty(); }, kWait))
        << "no window (Debian: xdotool)";
    kill(program.Pid(), SIGTERM);
    EXPECT_EQ(program.Wait(), 0);
    EXPECT_EQ(program.ReadLine(milliseconds(100)), "");
}

} // namespace
