// When a click on the tray icon counts.
#pragma once

namespace forms {

// What the shell reports about the mouse and the keyboard on a
// notification-area icon. The shell reports only what happens over the
// icon: a release away from it never arrives.
enum class TrayMouseEvent {
    LeftDown,
    LeftUp,
    LeftDoubleClick, // the second press of a double click
    KeySelect,       // chosen with Space or Enter in the notification area
    Other,           // right or middle button, movement, the context-menu key
};

// When a click on the tray icon counts: a release of the left button on the
// icon is a click if a press of that button on the icon came before it since
// the last release on the icon. The second press of a double click is no
// press, so a double click counts once. Choosing the icon with the keyboard
// counts as a click of its own and leaves the mouse's state alone.
class TrayClickRule {
  public:
    // Feeds one event; true when it raises a click.
    bool Feed(TrayMouseEvent event);

  private:
    bool pressed_ = false;
};

} // namespace forms
