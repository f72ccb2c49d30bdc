// The system-wide hotkey component.
#pragma once

#include "hotkey/hotkey_value.h"
#include "hotkey/system_hotkeys.h"

#include <cstdint>
#include <deque>
#include <functional>
#include <string>
#include <vector>

// The system-wide hotkey component. It registers hotkeys with the system
// (hotkey/system_hotkeys.h) and raises OnHotKeyPressed once for each press of
// one of them the system reports. Destroying it gives every hotkey back, last
// registered first.
//
// The event runs for one press at a time, in the order the presses came: a
// handler that lets messages flow while it waits (for the selection, for a
// box) sees a press that arrives meanwhile only after it has returned. An
// error that escapes a handler is shown in the standard error box before the
// next press is raised.
class THotKeyManager {
  public:
    // Throws forms::Error when the system's side cannot be made.
    THotKeyManager();
    ~THotKeyManager();
    THotKeyManager(const THotKeyManager&) = delete;
    THotKeyManager& operator=(const THotKeyManager&) = delete;

    // The hotkey that the text names, or 0 for a text that is no valid
    // hotkey. localized has no layout of its own: both modes use the
    // system's key names (Windows' US English names on X11, so that one
    // hotkey file reads the same on every system).
    HotKey ParseHotKeyText(const std::string& text, bool localized) const;

    // Registers the combination system-wide. Returns its registration id
    // (non-zero), or 0 when it cannot be had: another program holds it, this
    // component has it already, the ids are used up, or the system refuses it.
    std::uint16_t RegisterGlobalHotKey(HotKey value);

    // Raised for a press of a combination this component registered: the
    // combination and its registration id. A press the desktop asks for with
    // no key of ours (Linux's look-up command) is raised as a press of the
    // first combination registered; with none registered, as a press of the
    // first combination asked for with id 0 (one another program holds), or
    // as (0, 0) when none was asked for.
    std::function<void(HotKey hotKey, std::uint16_t index)> OnHotKeyPressed;

    // The system's side, for tests.
    hotkey::SystemHotKeys& system() { return system_; }

  private:
    struct Registration {
        HotKey value;
        std::uint16_t id;
    };
    struct Press {
        HotKey value;
        std::uint16_t index;
    };

    void Pressed(HotKey value);
    void RaisePending();

    std::vector<Registration> registrations_;
    std::uint16_t nextId_ = 1;
    HotKey firstAsked_ = 0; // the first combination RegisterGlobalHotKey was given
    std::deque<Press> pending_; // presses not yet raised, oldest first
    bool raising_ = false;      // OnHotKeyPressed is running
    // Last: it goes first, and no press arrives once it has gone.
    hotkey::SystemHotKeys system_;
};
