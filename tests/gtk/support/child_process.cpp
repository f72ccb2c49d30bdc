// A program that a test runs beside itself, stopped when the test is done.
#include "tests/gtk/support/child_process.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <thread>

namespace testsupport {

ChildProcess::ChildProcess(const std::vector<std::string>& args, const std::string& logFile) {
    // Everything the child needs is made before the fork: after it, in a
    // program with threads, only async-signal-safe calls are allowed.
    std::vector<std::string> copy = args;
    // The pointers point into copy; the child has its own copy of that memory after the fork.
    std::vector<char*> argv;
    for (auto& a : copy) {
        argv.push_back(a.data());
    }
    argv.push_back(nullptr);
    const char* log = logFile.empty() ? "/dev/null" : logFile.c_str();
    // Taken before the fork, so the child can tell whether the parent is still there.
    const pid_t parent = getpid();
    const pid_t pid = fork();
    if (pid == 0) {
        prctl(PR_SET_PDEATHSIG, SIGKILL);
        // The death signal only covers a parent alive at the prctl call; a parent that died just
        // before has left the child with another parent, so it exits instead of running on.
        if (getppid() != parent) {
            _exit(127);
        }
        const int in = open("/dev/null", O_RDONLY);
        const int out = open(log, O_WRONLY | O_CREAT | O_TRUNC, 0644);
        if (in >= 0) {
            dup2(in, 0);
        }
        if (out >= 0) {
            dup2(out, 1);
            dup2(out, 2);
        }
        execvp(argv[0], argv.data());
        // 127, as a shell reports a command it could not run.
        _exit(127);
    }
    // A failed fork leaves pid_ at 0, so Running() is false and Stop() does nothing.
    pid_ = pid > 0 ? pid : 0;
}

ChildProcess::ChildProcess(ChildProcess&& other) noexcept : pid_(other.pid_) {
    other.pid_ = 0;
}

ChildProcess& ChildProcess::operator=(ChildProcess&& other) noexcept {
    if (this != &other) {
        // The child this object held is stopped and reaped before it takes the other's.
        Stop();
        pid_ = other.pid_;
        other.pid_ = 0;
    }
    return *this;
}

bool ChildProcess::Running() {
    if (pid_ == 0) {
        return false;
    }
    int status = 0;
    // An ended child is reaped here and forgotten; any other answer, an error included, counts as
    // running.
    if (waitpid(pid_, &status, WNOHANG) == pid_) {
        pid_ = 0;
        return false;
    }
    return true;
}

void ChildProcess::Stop() {
    if (pid_ == 0) {
        return;
    }
    kill(pid_, SIGTERM);
    const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(1);
    int status = 0;
    // Checks every 10 ms for up to a second, then SIGKILL and a blocking wait; an error from
    // waitpid ends the loop at once.
    while (waitpid(pid_, &status, WNOHANG) == 0) {
        if (std::chrono::steady_clock::now() > end) {
            kill(pid_, SIGKILL);
            waitpid(pid_, &status, 0);
            break;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    pid_ = 0;
}

} // namespace testsupport
