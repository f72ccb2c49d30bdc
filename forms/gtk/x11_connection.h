// A connection of a component's own to the X server GTK shows the program on.
#pragma once

#include <X11/Xlib.h>

#include <memory>

namespace forms {

struct XDisplayCloser {
    void operator()(Display* display) const { XCloseDisplay(display); }
};
using XConnection = std::unique_ptr<Display, XDisplayCloser>;

// The name of the X display GTK has opened, or nullptr (the one $DISPLAY
// names) before GTK has one: components that take keys or selections on a
// connection of their own talk to the same server as the windows.
const char* GtkXDisplayName();

// A new connection to that display; empty when it cannot be opened.
XConnection OpenGtkXDisplay();

} // namespace forms
