// A virtual X server of a test's own, and connections to it.
#pragma once

#include <X11/Xlib.h>
#include <sys/types.h>

#include <memory>
#include <string>

namespace testsupport {

// An Xvfb of its own on a free display number, which the server picks itself, so that tests and
// other sessions on the machine never race for a number; where asked for, with a window manager
// (openbox) and a session bus of its own. scripts/virtual-desktop.sh starts them and holds them
// while this object lives, and ends them all when it goes or when the test program ends in any
// other way (a sanitizer's abort, SIGKILL): the script watches a pipe that only this process
// holds.
class VirtualDisplay {
  public:
    // screen: width x height x depth of screen 0.
    explicit VirtualDisplay(const std::string& screen = "320x240x24");
    VirtualDisplay(const std::string& screen, bool windowManager, bool sessionBus);
    ~VirtualDisplay();
    VirtualDisplay(const VirtualDisplay&) = delete;
    VirtualDisplay& operator=(const VirtualDisplay&) = delete;

    // ":N", or empty when the server, or anything else asked for, did not start.
    const std::string& Name() const { return name_; }
    // The session bus's address; empty without one.
    const std::string& BusAddress() const { return busAddress_; }

  private:
    pid_t pid_ = 0;
    // The write end of the script's standard input: closing it ends the session.
    int hold_ = -1;
    std::string name_;
    std::string busAddress_;
};

struct DisplayCloser {
    void operator()(Display* display) const { XCloseDisplay(display); }
};
using Connection = std::unique_ptr<Display, DisplayCloser>;

} // namespace testsupport
