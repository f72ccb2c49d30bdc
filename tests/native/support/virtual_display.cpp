// A virtual X server of a test's own, started and held by scripts/virtual-desktop.sh.
#include "tests/native/support/virtual_display.h"

#include <fcntl.h>
#include <poll.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <vector>

#ifndef TRANSLATOR_VIRTUAL_DESKTOP
#error "TRANSLATOR_VIRTUAL_DESKTOP names scripts/virtual-desktop.sh (tests/CMakeLists.txt)"
#endif

extern char** environ;

namespace testsupport {
namespace {

// The script gives each of the server, the bus and the window manager 15 seconds to start, and
// gives up on its own after that.
constexpr std::chrono::seconds kStartBound{50};

// The next line from the descriptor, without its end; false at its end or when none came before
// the deadline.
bool ReadLine(int fd, std::chrono::steady_clock::time_point deadline, std::string& line) {
    line.clear();
    for (;;) {
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
            deadline - std::chrono::steady_clock::now());
        pollfd p{fd, POLLIN, 0};
        char c = 0;
        if (left.count() <= 0 || poll(&p, 1, static_cast<int>(left.count())) <= 0 ||
            read(fd, &c, 1) != 1) {
            return false;
        }
        if (c == '\n') {
            return true;
        }
        line += c;
    }
}

} // namespace

VirtualDisplay::VirtualDisplay(const std::string& screen) : VirtualDisplay(screen, false, false) {}

VirtualDisplay::VirtualDisplay(const std::string& screen, bool windowManager, bool sessionBus) {
    // Both pipes close on exec: no other program this test starts holds either end, so the
    // script sees its input end exactly when this process lets go of it or ends.
    int input[2];
    int output[2];
    if (pipe2(input, O_CLOEXEC) != 0) {
        return;
    }
    if (pipe2(output, O_CLOEXEC) != 0) {
        close(input[0]);
        close(input[1]);
        return;
    }
    std::vector<std::string> args = {TRANSLATOR_VIRTUAL_DESKTOP, "--size", screen};
    if (windowManager) {
        args.push_back("--wm");
    }
    if (sessionBus) {
        args.push_back("--bus");
    }
    args.push_back("--serve");
    std::vector<char*> argv;
    for (auto& a : args) {
        argv.push_back(a.data());
    }
    argv.push_back(nullptr);
    // Its standard error stays the test's: the script speaks only when something did not start.
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, input[0], 0);
    posix_spawn_file_actions_adddup2(&actions, output[1], 1);
    if (posix_spawn(&pid_, argv[0], &actions, nullptr, argv.data(), environ) != 0) {
        pid_ = 0;
    }
    posix_spawn_file_actions_destroy(&actions);
    close(input[0]);
    close(output[1]);
    hold_ = input[1];
    // "DISPLAY=:N", "DBUS_SESSION_BUS_ADDRESS=..." where asked for, then "READY".
    const auto deadline = std::chrono::steady_clock::now() + kStartBound;
    std::string line;
    std::string name;
    bool ready = false;
    while (pid_ != 0 && ReadLine(output[0], deadline, line)) {
        const auto equals = line.find('=');
        const std::string key = line.substr(0, equals);
        const std::string value = equals == std::string::npos ? "" : line.substr(equals + 1);
        if (line == "READY") {
            ready = true;
            break;
        }
        if (key == "DISPLAY") {
            name = value;
        } else if (key == "DBUS_SESSION_BUS_ADDRESS") {
            busAddress_ = value;
        }
    }
    close(output[0]);
    if (ready && !name.empty() && (!sessionBus || !busAddress_.empty())) {
        name_ = name;
    } else {
        busAddress_.clear();
    }
}

VirtualDisplay::~VirtualDisplay() {
    if (hold_ >= 0) {
        close(hold_);
    }
    if (pid_ != 0) {
        waitpid(pid_, nullptr, 0);
    }
}

} // namespace testsupport
