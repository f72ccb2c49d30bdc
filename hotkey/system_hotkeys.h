// The system's side of the hotkey component: registration with the system and
// the presses it reports. hotkey/<platform>/system_hotkeys.cpp implement it.
#pragma once

#include "hotkey/hotkey_value.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

namespace hotkey {

// The platform's means behind the hotkey component: on Windows a hidden
// message window the system's WM_HOTKEY messages reach, on Linux a connection
// of its own with key grabs on the X root window, watched from the main loop,
// the desktop portal's global shortcuts on Wayland sessions, and the look-up
// command over the session bus.
class SystemHotKeys {
  public:
    // Called from the message loop for each press of a registered
    // combination the system reports, with the combination; with 0 for a
    // press the desktop asks for with no combination (on Linux the look-up
    // command, hotkey/gtk/system_hotkeys.cpp; never on Windows).
    using PressSink = std::function<void(HotKey value)>;

    // Makes what the presses arrive at; throws forms::Error when it cannot.
    explicit SystemHotKeys(PressSink pressed);
    ~SystemHotKeys();
    SystemHotKeys(const SystemHotKeys&) = delete;
    SystemHotKeys& operator=(const SystemHotKeys&) = delete;

    // The hotkey the text names in the system's key names, or 0.
    HotKey Parse(const std::string& text) const;

    // Takes the combination system-wide under the id; false when the system
    // refuses it (another program holds it, its key is not on the keyboard).
    bool Register(HotKey value, std::uint16_t id);
    // Gives a registered combination back.
    void Unregister(HotKey value, std::uint16_t id) noexcept;

    // The platform's own state, for the platform's code and tests (the
    // hidden window, the connection).
    struct Native;
    Native& native() const { return *native_; }

  private:
    std::unique_ptr<Native> native_;
};

} // namespace hotkey
