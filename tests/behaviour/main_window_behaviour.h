// The main window's behaviour as a user meets it, written once for both platforms.
#pragma once

#include "forms/components.h"
#include "ui/unit1.h"

#include <gtest/gtest.h>

#include <cstddef>
#include <memory>
#include <string>
#include <vector>

namespace behaviour {

// A message box the program showed, closed with OK once seen.
struct SeenBox {
    std::wstring caption;
    std::wstring text;
};

// A user at the real main window of one platform: every action goes through
// the system's input (mouse clicks, key presses) and so through the
// controls' own events, never through setters that raise none. Each platform's
// test support makes one (MakeUser) over the window made and shown as the
// program makes it.
class User {
  public:
    virtual ~User() = default;

    virtual ui::TForm1& Form() = 0;

    // A click with the mouse in the middle of the control (a button, the edit box).
    virtual void Click(forms::Control& control) = 0;
    // A click with the mouse on an item of the direction group.
    virtual void ClickDirection(int index) = 0;
    // Picks an item of the pair list with the arrow keys, the list focused.
    virtual void PickPairWithKeys(int index) = 0;
    // Opens the pair list with the mouse and clicks the item.
    virtual void PickPairWithMouse(int index) = 0;
    // Types ASCII letters, digits and blanks where the focus is.
    virtual void Type(const std::string& text) = 0;
    // Puts the focus on the control (with the system's focus call) and presses Enter.
    virtual void PressEnterIn(forms::Control& control) = 0;
    virtual bool FocusIsOn(forms::Control& control) = 0;

    // Another program has the text selected: its selection is the one the
    // hotkey takes (on Windows the program in front, on X the PRIMARY owner).
    virtual void SelectElsewhere(const std::wstring& text) = 0;
    // Presses the hotkey of MakeUser's hotkey line on the keyboard.
    virtual void PressHotKey() = 0;
    // Minimises the window, which sends it to the tray; true once it has
    // gone from the screen.
    virtual bool MinimiseToTray() = 0;
    // Whether the window is shown, not minimised, and the one in front,
    // once it is or the wait gave up.
    virtual bool IsInFront() = 0;

    // The message boxes shown since the last call.
    virtual std::vector<SeenBox> TakeBoxes() = 0;
    // The addresses the browser went to since the last call, once at least
    // count of them came or the wait gave up.
    virtual std::vector<std::wstring> TakeAddresses(std::size_t count) = 0;
    // Lets the window handle what is pending for a moment.
    virtual void Settle() = 0;
};

// The hotkey the road's tests put in hotkey.txt, and so the one PressHotKey presses.
constexpr char kHotKeyLine[] = "Ctrl+Alt+T";

// withHotKey: the window starts with kHotKeyLine in its hotkey.txt, as the
// program finds it.
std::unique_ptr<User> MakeUser(bool withHotKey = false);

} // namespace behaviour
