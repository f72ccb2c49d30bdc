// What a window manager is told when a program brings its window to the front:
// the window's _NET_WM_USER_TIME and the _NET_ACTIVE_WINDOW requests, each
// with its timestamp, and the X server's time to judge them by.
#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace testsupport {

// A request to make a window the active one, as the window manager receives it.
// (X's Window and Time, without Xlib's macros in every test that includes this.)
using XWindowId = unsigned long;
using XTime = unsigned long;

// A request to make a window the active one, as the window manager receives it.
struct ActivationRequest {
    XWindowId window;
    long source; // 1: an application, 2: a pager or task bar
    XTime time;
};

// Watches the root window, on a connection of its own, for the
// _NET_ACTIVE_WINDOW requests every client sends there.
class ActivationWatcher {
  public:
    explicit ActivationWatcher(const std::string& displayName);
    ~ActivationWatcher();
    ActivationWatcher(const ActivationWatcher&) = delete;
    ActivationWatcher& operator=(const ActivationWatcher&) = delete;

    bool Works() const { return state_ != nullptr; }
    // The X server's time now (a property change on a window of the watcher's own).
    XTime ServerTime();
    // The requests seen since the last call.
    std::vector<ActivationRequest> TakeRequests();
    // The window's _NET_WM_USER_TIME, set on the window itself or on the
    // window its _NET_WM_USER_TIME_WINDOW names.
    std::optional<XTime> UserTime(XWindowId window);

  private:
    struct State;
    std::unique_ptr<State> state_;
};

// Whether a time stamp lies from first to last, on the X server's clock
// (which wraps around after 49.7 days).
bool TimeWithin(XTime time, XTime first, XTime last);

} // namespace testsupport
