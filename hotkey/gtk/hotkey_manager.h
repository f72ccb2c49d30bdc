// The system-wide hotkey component on X11.
#pragma once

#include "hotkey/hotkey_value.h"

#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <string>
#include <vector>

// Xlib stays out of this header: its macros (None, Bool, Status, ...) would
// clash with names in the code that includes it.

// The system-wide hotkey component. It owns an X connection of its own, on
// which it grabs its hotkeys on the root window; the connection is watched
// from the GLib main loop, and each key press of a grabbed combination
// raises OnHotKeyPressed once. A held combination raises it once for each
// press the server sends, auto-repeat included. When the keyboard mapping
// changes, every hotkey is grabbed again on its key's new keycode.
// Destroying it lets go of every hotkey (last registered first) and closes
// the connection.
//
// The event runs for one press at a time, in the order the presses came: a
// handler that lets events flow while it waits (for the selection, for a
// box) sees a press that arrives meanwhile only after it has returned.
class THotKeyManager {
  public:
    // Connects to the display GTK uses; throws forms::Error when it cannot.
    THotKeyManager();
    ~THotKeyManager();
    THotKeyManager(const THotKeyManager&) = delete;
    THotKeyManager& operator=(const THotKeyManager&) = delete;

    // The hotkey that the text names, or 0 for a text that is no valid
    // hotkey. Keys and modifiers have the names of Windows' US English
    // layout, so that one hotkey file reads the same on every system;
    // localized has no layout of its own here either.
    HotKey ParseHotKeyText(const std::string& text, bool localized) const;

    // Grabs the combination system-wide. Returns its registration id
    // (non-zero), or 0 when it cannot be had: another client holds it, this
    // component has it already, or its key is not on this keyboard.
    std::uint16_t RegisterGlobalHotKey(HotKey value);

    // Raised for a key press of a combination this component registered: the
    // combination and its registration id.
    std::function<void(HotKey hotKey, std::uint16_t index)> OnHotKeyPressed;

  private:
    struct Registration {
        HotKey value;
        std::uint16_t id;
    };
    struct Press {
        HotKey value;
        std::uint16_t index;
    };
    // The X connection, its grabs and the main loop's watch on it.
    struct Connection;
    struct EventSource;

    void ReadEvents();
    void Queue(HotKey value);
    void GrabAgain();
    void RaisePending();

    std::unique_ptr<Connection> connection_;
    std::vector<Registration> registrations_;
    std::uint16_t nextId_ = 1;
    std::deque<Press> pending_; // presses not yet raised, oldest first
    bool raising_ = false;      // OnHotKeyPressed is running
};
