#pragma once

#include "hotkey/hotkey_value.h"

#include <windows.h>

#include <cstdint>
#include <exception>
#include <functional>
#include <string>
#include <vector>

// The system-wide hotkey component. It owns a hidden message window for
// which it registers hotkeys; the system's WM_HOTKEY messages arrive there
// and raise OnHotKeyPressed. Destroying it unregisters every hotkey (last
// registered first) and destroys the window.
class THotKeyManager {
  public:
    THotKeyManager();
    ~THotKeyManager();
    THotKeyManager(const THotKeyManager&) = delete;
    THotKeyManager& operator=(const THotKeyManager&) = delete;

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

    // Receives an error that OnHotKeyPressed let escape; it must not unwind
    // through the window procedure. Without a hook the error is dropped. The
    // hook itself must not throw.
    std::function<void(const std::exception& error)> OnError;

    HWND Handle() const { return window_; }

  private:
    struct Registration {
        HotKey value;
        std::uint16_t id;
    };

    static LRESULT CALLBACK WindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
    void HandleHotKey(WPARAM wParam, LPARAM lParam);

    HWND window_ = nullptr;
    std::vector<Registration> registrations_;
    std::uint16_t nextId_ = 1;
};
