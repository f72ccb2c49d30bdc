// A virtual X server of a test's own, and connections to it.
#pragma once

#include <X11/Xlib.h>
#include <sys/types.h>

#include <memory>
#include <string>

namespace testsupport {

// An Xvfb of its own on a free display number, which the server picks and
// tells through a pipe (-displayfd), so that tests and other sessions on the
// machine never race for a number. The server ends when its last client goes
// (-terminate): a test program that dies leaves no server behind.
class VirtualDisplay {
  public:
    // screen: width x height x depth of screen 0.
    explicit VirtualDisplay(const std::string& screen = "320x240x24");
    ~VirtualDisplay();
    VirtualDisplay(const VirtualDisplay&) = delete;
    VirtualDisplay& operator=(const VirtualDisplay&) = delete;

    // ":N", or empty when the server did not start.
    const std::string& Name() const { return name_; }

  private:
    pid_t pid_ = 0;
    std::string name_;
};

struct DisplayCloser {
    void operator()(Display* display) const { XCloseDisplay(display); }
};
using Connection = std::unique_ptr<Display, DisplayCloser>;

} // namespace testsupport
