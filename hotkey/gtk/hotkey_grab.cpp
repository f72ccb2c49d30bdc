// The system-wide hotkey on X11: key grabs on the root window of one display.
#include "hotkey/gtk/hotkey_grab.h"

#include <X11/Xproto.h>

namespace hotkey::x11 {
namespace {

// A grab matches the exact modifier state of a key press, the lock modifiers
// included: without one grab for each state of CapsLock (LockMask) and
// NumLock (Mod2Mask), the hotkey would not fire while either lock is on.
constexpr unsigned kLockStates[] = {0, LockMask, Mod2Mask, LockMask | Mod2Mask};

// The error that X reported during a grab. The handler is the process's own
// for the moment of one XSync on the thread that owns the display.
Display* g_grabbingDisplay = nullptr;
bool g_grabFailed = false;

int RecordGrabError(Display* display, XErrorEvent* error) {
    if (display == g_grabbingDisplay && error->request_code == X_GrabKey) {
        g_grabFailed = true;
    }
    return 0;
}

} // namespace

HotKeyGrab::HotKeyGrab(Display* display) : display_(display), root_(DefaultRootWindow(display)) {}

HotKeyGrab::~HotKeyGrab() {
    for (const KeyGrab& grab : grabs_) {
        UngrabKey(grab.keycode, grab.modifiers);
    }
    XSync(display_, False);
}

bool HotKeyGrab::Grab(HotKey value) {
    const KeySym keySym = KeySymOf(VirtualKeyOf(value));
    if (keySym == NoSymbol) {
        return false;
    }
    const unsigned keycode = XKeysymToKeycode(display_, keySym);
    if (keycode == 0) {
        return false;
    }
    const unsigned modifiers = ModifierMaskOf(value);
    for (const KeyGrab& grab : grabs_) {
        if (grab.keycode == keycode && grab.modifiers == modifiers) {
            return grab.value == value;
        }
    }

    // Errors of earlier requests go to the handler that was there before.
    XSync(display_, False);
    g_grabbingDisplay = display_;
    g_grabFailed = false;
    XErrorHandler previous = XSetErrorHandler(RecordGrabError);
    for (unsigned locks : kLockStates) {
        XGrabKey(display_, static_cast<int>(keycode), modifiers | locks, root_, True, GrabModeAsync,
                 GrabModeAsync);
    }
    XSync(display_, False);
    XSetErrorHandler(previous);
    g_grabbingDisplay = nullptr;

    if (g_grabFailed) {
        // Another client holds at least one of the states: let go of the
        // others, which X gave to us. Ungrabbing a state we did not get
        // leaves the other client's grab alone.
        UngrabKey(keycode, modifiers);
        XSync(display_, False);
        return false;
    }
    grabs_.push_back({keycode, modifiers, value});
    return true;
}

void HotKeyGrab::Ungrab(HotKey value) {
    for (auto it = grabs_.begin(); it != grabs_.end(); ++it) {
        if (it->value == value) {
            UngrabKey(it->keycode, it->modifiers);
            XSync(display_, False);
            grabs_.erase(it);
            return;
        }
    }
}

bool HotKeyGrab::OnItsKeycode(HotKey value) const {
    const KeySym keySym = KeySymOf(VirtualKeyOf(value));
    const unsigned keycode = keySym == NoSymbol ? 0 : XKeysymToKeycode(display_, keySym);
    for (const KeyGrab& grab : grabs_) {
        if (grab.value == value) {
            return keycode != 0 && grab.keycode == keycode;
        }
    }
    return false;
}

HotKey HotKeyGrab::HotKeyOf(const XKeyEvent& event) const {
    if (event.type != KeyPress || event.display != display_ || event.window != root_) {
        return 0;
    }
    return HotKeyOfKeyPress(grabs_, event.keycode, event.state);
}

void HotKeyGrab::UngrabKey(unsigned keycode, unsigned modifiers) {
    for (unsigned locks : kLockStates) {
        XUngrabKey(display_, static_cast<int>(keycode), modifiers | locks, root_);
    }
}

} // namespace hotkey::x11
