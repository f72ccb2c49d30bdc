// A program a test starts, ended with SIGTERM and reaped when it goes.
#pragma once

#include <sys/types.h>

#include <chrono>
#include <string>
#include <vector>

namespace testsupport {

// A program of the test's own. What it writes to its standard output can be
// read line by line; its standard error goes nowhere.
class ChildProgram {
  public:
    explicit ChildProgram(std::vector<std::string> args);
    ~ChildProgram();
    ChildProgram(const ChildProgram&) = delete;
    ChildProgram& operator=(const ChildProgram&) = delete;

    bool Started() const { return pid_ != 0; }
    pid_t Pid() const { return pid_; }
    // Runs the program to its end; its exit status, or -1 (killed by a signal).
    int Wait();
    // Waits up to the bound for the program to end: its exit status, or -1
    // when it was killed by a signal, or nothing when it still runs.
    bool Ended(std::chrono::milliseconds bound, int& status);
    // The next line of the program's output, without its end; empty when
    // none came within the bound.
    std::string ReadLine(std::chrono::milliseconds bound);

  private:
    pid_t pid_ = 0;
    int output_ = -1;
};

// Runs a command to its end: the lines it wrote (each read within 5 s).
std::vector<std::string> LinesOf(std::vector<std::string> command);
// The first line a command wrote, or empty (xdotool's answers).
std::string OutputOf(std::vector<std::string> command);

} // namespace testsupport
