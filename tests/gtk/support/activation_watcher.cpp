// What a window manager is told when a program brings its window to the front.
#include "tests/gtk/support/activation_watcher.h"

#include "tests/native/support/virtual_display.h"

#include <X11/Xatom.h>
#include <X11/Xlib.h>

#include <cstdint>

namespace testsupport {

namespace {

// Reads a single 32-bit item of the given type, or nothing when the request fails or the property
// is missing, of another type or format, or longer than one item. Xlib hands back format-32 items
// as longs, so the value is read as an unsigned long.
std::optional<unsigned long> CardinalOf(Display* display, Window window, Atom property, Atom type) {
    Atom actualType = None;
    int format = 0;
    unsigned long items = 0, after = 0;
    unsigned char* data = nullptr;
    if (XGetWindowProperty(display, window, property, 0, 1, False, type, &actualType, &format,
                           &items, &after, &data) != Success) {
        return std::nullopt;
    }
    std::optional<unsigned long> value;
    // A missing property comes back with actualType None and no items, so the value stays empty.
    if (data != nullptr && actualType == type && format == 32 && items == 1) {
        value = *reinterpret_cast<unsigned long*>(data);
    }
    if (data != nullptr) {
        XFree(data);
    }
    return value;
}

} // namespace

// The connection, the atoms and the requests collected so far; whichever method reads events from
// the connection passes them to Note, so no request is lost.
struct ActivationWatcher::State {
    // Keeps the request an event is, if it is one.
    void Note(const XEvent& event) {
        // By the EWMH rules, the message's window is the one to activate, l[0] the source (see
        // ActivationRequest) and l[1] the requester's timestamp.
        if (event.type == ClientMessage && event.xclient.message_type == activeWindow) {
            requests.push_back({event.xclient.window, event.xclient.data.l[0],
                                static_cast<XTime>(event.xclient.data.l[1])});
        }
    }

    Connection display;
    // An unmapped 1x1 InputOnly window whose property changes yield the server's timestamps.
    Window clock = 0;
    Atom activeWindow = 0;
    Atom userTime = 0;
    Atom userTimeWindow = 0;
    std::vector<ActivationRequest> requests;
};

// When the display cannot be opened, state_ stays null and Works() is false; the other methods use
// state_ without a check, so they are called only when Works() holds.
ActivationWatcher::ActivationWatcher(const std::string& displayName) {
    Connection display(XOpenDisplay(displayName.c_str()));
    if (!display) {
        return;
    }
    state_ = std::make_unique<State>();
    state_->display = std::move(display);
    Display* d = state_->display.get();
    state_->activeWindow = XInternAtom(d, "_NET_ACTIVE_WINDOW", False);
    state_->userTime = XInternAtom(d, "_NET_WM_USER_TIME", False);
    state_->userTimeWindow = XInternAtom(d, "_NET_WM_USER_TIME_WINDOW", False);
    // A client message sent to the root window for the window manager
    // reaches every client that watches the root's substructure.
    XSelectInput(d, DefaultRootWindow(d), SubstructureNotifyMask);
    state_->clock =
        XCreateWindow(d, DefaultRootWindow(d), 0, 0, 1, 1, 0, 0, InputOnly, nullptr, 0, nullptr);
    XSelectInput(d, state_->clock, PropertyChangeMask);
    // The selections reach the server before the constructor returns, so requests sent after that
    // are seen.
    XSync(d, False);
}

ActivationWatcher::~ActivationWatcher() {
    if (state_) {
        // The clock is destroyed while the connection is still open; the connection goes with
        // state_ afterwards.
        XDestroyWindow(state_->display.get(), state_->clock);
    }
}

XTime ActivationWatcher::ServerTime() {
    Display* d = state_->display.get();
    const Atom stamp = XInternAtom(d, "TRANSLATOR_TEST_CLOCK", False);
    const unsigned char none = 0;
    // Appending zero bytes leaves the property as it was but still makes the server send a
    // PropertyNotify carrying its current time.
    XChangeProperty(d, state_->clock, stamp, XA_STRING, 8, PropModeAppend, &none, 0);
    // Blocks until that notification; events read on the way are kept if they are requests.
    for (;;) {
        XEvent event;
        XNextEvent(d, &event);
        if (event.type == PropertyNotify && event.xproperty.window == state_->clock) {
            return event.xproperty.time;
        }
        state_->Note(event);
    }
}

std::vector<ActivationRequest> ActivationWatcher::TakeRequests() {
    Display* d = state_->display.get();
    // Reads only the events already queued or waiting, so it never blocks; the swap below leaves
    // the kept list empty for the next call.
    while (XPending(d) > 0) {
        XEvent event;
        XNextEvent(d, &event);
        state_->Note(event);
    }
    std::vector<ActivationRequest> taken;
    taken.swap(state_->requests);
    return taken;
}

std::optional<XTime> ActivationWatcher::UserTime(XWindowId window) {
    Display* d = state_->display.get();
    // A window that names a user-time window keeps its time there: with _NET_WM_USER_TIME_WINDOW
    // pointing at window B, the time is read from B, otherwise from the window itself.
    const auto timeWindow = CardinalOf(d, window, state_->userTimeWindow, XA_WINDOW);
    const auto time =
        CardinalOf(d, timeWindow ? *timeWindow : window, state_->userTime, XA_CARDINAL);
    if (!time) {
        return std::nullopt;
    }
    return static_cast<XTime>(*time);
}

bool TimeWithin(XTime time, XTime first, XTime last) {
    // 32-bit milliseconds: compare distances, which survive the wrap.
    const auto fromFirst = static_cast<std::uint32_t>(time - first);
    const auto span = static_cast<std::uint32_t>(last - first);
    return fromFirst <= span;
}

} // namespace testsupport
