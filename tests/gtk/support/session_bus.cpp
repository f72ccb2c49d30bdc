// A D-Bus session bus of a test's own.
#include "tests/gtk/support/session_bus.h"

#include <poll.h>
#include <unistd.h>

#include <cstdio>

namespace testsupport {

SessionBus::SessionBus() {
    int fds[2];
    if (pipe(fds) != 0) {
        return;
    }
    // The daemon writes its address to the pipe once it listens; it stays in
    // the foreground, so that it is the test's child and ends with it.
    daemon_ = ChildProcess({"dbus-daemon", "--session", "--nofork", "--nopidfile",
                            "--print-address=" + std::to_string(fds[1])});
    close(fds[1]);
    std::string line;
    pollfd p{fds[0], POLLIN, 0};
    char c = 0;
    while (daemon_.Running() && poll(&p, 1, 10000) > 0 && read(fds[0], &c, 1) == 1 && c != '\n') {
        line += c;
    }
    close(fds[0]);
    address_ = line;
}

} // namespace testsupport
