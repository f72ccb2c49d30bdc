// Real key presses on an X display through XTest, from a connection of their own.
#include "tests/gtk/support/xtest_keyboard.h"

#include <X11/XKBlib.h>
#include <X11/extensions/XTest.h>

namespace testsupport {

// Works() is false when the display cannot be opened or lacks XTest; the other calls do not check
// it.
XTestKeyboard::XTestKeyboard(const std::string& displayName)
    : display_(XOpenDisplay(displayName.c_str())) {
    int event = 0, error = 0, major = 0, minor = 0;
    works_ = display_ && XTestQueryExtension(display_.get(), &event, &error, &major, &minor);
}

void XTestKeyboard::Key(KeySym keySym, bool down) {
    // A keysym with no key in the current map gives keycode 0.
    Keycode(XKeysymToKeycode(display_.get(), keySym), down);
}

void XTestKeyboard::Keycode(unsigned keycode, bool down) {
    XTestFakeKeyEvent(display_.get(), keycode, down ? True : False, CurrentTime);
    XSync(display_.get(), False);
}

void XTestKeyboard::Press(std::initializer_list<KeySym> modifiers, KeySym keySym) {
    PressKeycode(modifiers, XKeysymToKeycode(display_.get(), keySym));
}

void XTestKeyboard::PressKeycode(std::initializer_list<KeySym> modifiers, unsigned keycode) {
    for (KeySym m : modifiers) {
        Key(m, true);
    }
    Keycode(keycode, true);
    Keycode(keycode, false);
    // The modifiers go up in the reverse order of pressing.
    for (auto it = std::rbegin(modifiers); it != std::rend(modifiers); ++it) {
        Key(*it, false);
    }
}

unsigned XTestKeyboard::LockedModifiers() const {
    XkbStateRec state;
    // Reads the core keyboard's state; locked_mods is a bit mask such as LockMask.
    XkbGetState(display_.get(), XkbUseCoreKbd, &state);
    return state.locked_mods;
}

} // namespace testsupport
