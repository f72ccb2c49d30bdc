// A program that a test runs beside itself, stopped when the test is done.
#pragma once

#include <sys/types.h>

#include <string>
#include <vector>

namespace testsupport {

// Starts a program (looked up on PATH) with the test's environment, its
// output into a log file, or nowhere when none is given. The program dies
// with the test program (PR_SET_PDEATHSIG), so that a test that crashes or
// times out leaves nothing running. Destroying the object stops it: SIGTERM,
// SIGKILL if it has not ended within a second.
class ChildProcess {
  public:
    ChildProcess() = default;
    explicit ChildProcess(const std::vector<std::string>& args, const std::string& logFile = {});
    ~ChildProcess() { Stop(); }
    ChildProcess(ChildProcess&& other) noexcept;
    ChildProcess& operator=(ChildProcess&& other) noexcept;
    ChildProcess(const ChildProcess&) = delete;
    ChildProcess& operator=(const ChildProcess&) = delete;

    // Whether it was started and has not ended yet.
    bool Running();
    void Stop();
    pid_t Pid() const { return pid_; }

  private:
    pid_t pid_ = 0;
};

} // namespace testsupport
