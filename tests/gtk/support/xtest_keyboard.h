// Real key presses on an X display through XTest, from a connection of their own.
#pragma once

#include "tests/native/support/virtual_display.h"

#include <X11/Xlib.h>

#include <initializer_list>
#include <string>

namespace testsupport {

// Presses keys as a keyboard would: the server sends the events to whoever
// has the focus or a grab. Every request is synced, so a press has reached
// the server when the call returns.
class XTestKeyboard {
  public:
    explicit XTestKeyboard(const std::string& displayName);

    // Whether the connection is open and the server has XTest.
    bool Works() const { return works_; }
    Display* display() const { return display_.get(); }

    // Presses (down) or releases a key by KeySym or by keycode.
    void Key(KeySym keySym, bool down);
    void Keycode(unsigned keycode, bool down);
    // Holds the modifiers down, presses and releases the key, lets go.
    void Press(std::initializer_list<KeySym> modifiers, KeySym keySym);
    // The same with the key given by its keycode.
    void PressKeycode(std::initializer_list<KeySym> modifiers, unsigned keycode);
    // The locked modifiers now (LockMask for CapsLock, Mod2Mask for NumLock).
    unsigned LockedModifiers() const;

  private:
    Connection display_;
    bool works_ = false;
};

} // namespace testsupport
