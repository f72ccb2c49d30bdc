// A D-Bus session bus of a test's own.
#pragma once

#include "tests/gtk/support/child_process.h"

#include <string>

namespace testsupport {

// A dbus-daemon with the session configuration, a child of the test that
// ends with it. Address() is empty when the daemon did not start.
class SessionBus {
  public:
    SessionBus();
    SessionBus(const SessionBus&) = delete;
    SessionBus& operator=(const SessionBus&) = delete;

    const std::string& Address() const { return address_; }

  private:
    ChildProcess daemon_;
    std::string address_;
};

} // namespace testsupport
