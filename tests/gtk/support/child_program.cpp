// A program a test starts, ended with SIGTERM and reaped when it goes.
#include "tests/gtk/support/child_program.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <thread>
#include <utility>

// The test's own environment, handed to the spawned program.
extern char** environ;

namespace testsupport {

// argv points into args, the constructor's own copy, which lives as long as the spawn call needs
// it.
ChildProgram::ChildProgram(std::vector<std::string> args) {
    std::vector<char*> argv;
    for (auto& a : args) {
        argv.push_back(a.data());
    }
    argv.push_back(nullptr);
    int out[2];
    // Close-on-exec keeps both ends out of other programs; the dup2 onto descriptor 1 gives the
    // child a copy without that flag, so it still writes there.
    if (pipe2(out, O_CLOEXEC) != 0) {
        return;
    }
    output_ = out[0];
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, out[1], 1);
    posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
    if (posix_spawnp(&pid_, argv[0], &actions, nullptr, argv.data(), environ) != 0) {
        pid_ = 0;
    }
    posix_spawn_file_actions_destroy(&actions);
    // Without closing the parent's write end, reading would never see the end of the output and
    // ReadLine would only stop at its bound.
    close(out[1]);
}

// Wait and Ended clear pid_ once they reap the program, so only a program still unreaped gets
// SIGTERM here.
ChildProgram::~ChildProgram() {
    if (pid_ != 0) {
        kill(pid_, SIGTERM);
        waitpid(pid_, nullptr, 0);
    }
    if (output_ >= 0) {
        close(output_);
    }
}

int ChildProgram::Wait() {
    int status = 0;
    const pid_t pid = pid_;
    // Cleared before waiting, so the destructor never signals a program already reaped.
    pid_ = 0;
    if (pid == 0 || waitpid(pid, &status, 0) != pid || !WIFEXITED(status)) {
        return -1;
    }
    return WEXITSTATUS(status);
}

bool ChildProgram::Ended(std::chrono::milliseconds bound, int& status) {
    const auto deadline = std::chrono::steady_clock::now() + bound;
    for (;;) {
        int raw = 0;
        // With no program, or when waitpid fails, done is negative and the call returns false at
        // once.
        const pid_t done = pid_ ? waitpid(pid_, &raw, WNOHANG) : -1;
        if (done == pid_) {
            pid_ = 0;
            status = WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
            return true;
        }
        if (done < 0 || std::chrono::steady_clock::now() >= deadline) {
            return false;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
}

std::string ChildProgram::ReadLine(std::chrono::milliseconds bound) {
    std::string line;
    pollfd p{output_, POLLIN, 0};
    char c = 0;
    // One byte per read, so nothing after the newline is taken from the pipe. The bound holds for
    // each byte's wait, not the whole line. At end of output, read returns 0 and the line so far
    // is returned. Example: "ab\n" gives "ab", and "\n" gives "", the same as silence.
    while (poll(&p, 1, static_cast<int>(bound.count())) > 0 && read(output_, &c, 1) == 1 &&
           c != '\n') {
        line += c;
    }
    return line;
}

std::vector<std::string> LinesOf(std::vector<std::string> command) {
    ChildProgram program(std::move(command));
    std::vector<std::string> lines;
    // An empty line in the output ends the list just as silence does.
    for (std::string line; !(line = program.ReadLine(std::chrono::milliseconds(5000))).empty();) {
        lines.push_back(line);
    }
    // Reaped here, so the destructor has nothing left to end; the status is not used.
    program.Wait();
    return lines;
}

std::string OutputOf(std::vector<std::string> command) {
    const auto lines = LinesOf(std::move(command));
    return lines.empty() ? std::string() : lines.front();
}

} // namespace testsupport
