// The system-wide hotkey component.
#pragma once

#include "forms/win32/window_class.h"
#include "hotkey/hotkey_value.h"

#include <windows.h>

#include <cstdint>
#include <deque>
#include <functional>
#include <string>
#include <vector>

// The system-wide hotkey component. It owns a hidden message window for
// which it registers hotkeys; the system's WM_HOTKEY messages arrive there
// and raise OnHotKeyPressed, once for each message. Destroying it unregisters
// every hotkey (last registered first) and destroys the window.
//
// The event runs for one message at a time, in the order the messages came:
// a handler that lets messages flow while it waits (for a copy, for a box)
// sees a hotkey message that arrives meanwhile only after it has returned.
class THotKeyManager : private forms::MessageTarget {
  public:
    // Throws forms::Error when the hidden window cannot be made.
    THotKeyManager();
    ~THotKeyManager() override;

    // The hotkey that the text names, or 0 for a text that is no valid
    // hotkey. Both modes use the keyboard layout active for the calling
    // thread and the layout's modifier names taken at start-up; localized =
    // false has no layout of its own.
    HotKey ParseHotKeyText(const std::string& text, bool localized) const;

    // Registers the combination system-wide for the hidden window. Returns
    // its registration id (non-zero) or 0 when the system refuses it.
    std::uint16_t RegisterGlobalHotKey(HotKey value);

    // Raised for a WM_HOTKEY whose combination is one this component
    // registered: the combination and the id from the message.
    std::function<void(HotKey hotKey, std::uint16_t index)> OnHotKeyPressed;

    HWND handle() const { return window_; }

  private:
    struct Registration {
        HotKey value;
        std::uint16_t id;
    };
    struct Press {
        HotKey value;
        std::uint16_t index;
    };

    LRESULT HandleMessage(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) override;
    void HandleHotKey(WPARAM wParam, LPARAM lParam);
    void RaisePending();

    HWND window_ = nullptr;
    std::vector<Registration> registrations_;
    std::uint16_t nextId_ = 1;
    std::deque<Press> pending_; // presses not yet raised, oldest first
    bool raising_ = false;      // OnHotKeyPressed is running
};
