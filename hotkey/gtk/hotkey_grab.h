// The system-wide hotkey on X11: key grabs on the root window of one display.
#pragma once

#include "hotkey/hotkey_value.h"
#include "hotkey/gtk/keys.h"

#include <X11/Xlib.h>

#include <vector>

namespace hotkey::x11 {

// Grabs hotkeys on the root window of one X display, so that their key
// presses come to this client whatever window has the focus. The caller reads
// the display's events and asks HotKeyOf about each key press. Key repeats
// come as further presses and count as such. Everything still grabbed is let
// go on destruction; the display must outlive this object.
class HotKeyGrab {
  public:
    explicit HotKeyGrab(Display* display);
    ~HotKeyGrab();
    HotKeyGrab(const HotKeyGrab&) = delete;
    HotKeyGrab& operator=(const HotKeyGrab&) = delete;

    // Grabs the hotkey; true when its presses now come to this client (also
    // when it was grabbed already). False, with nothing grabbed, when the key
    // has no KeySym or no key on this keyboard, when another hotkey of ours
    // has the same key and modifiers, or when another client holds the
    // combination. Reports nothing to the user.
    bool Grab(HotKey value);

    // Lets the hotkey go; nothing happens when it is not grabbed.
    void Ungrab(HotKey value);

    // Whether the hotkey is grabbed on the keycode its key has now.
    bool OnItsKeycode(HotKey value) const;
    // The grabbed hotkey that a key press on the root window sets off, or 0.
    HotKey HotKeyOf(const XKeyEvent& event) const;

  private:
    void UngrabKey(unsigned keycode, unsigned modifiers);

    Display* display_;
    Window root_;
    std::vector<KeyGrab> grabs_;
};

} // namespace hotkey::x11
