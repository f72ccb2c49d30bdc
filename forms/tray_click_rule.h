#pragma once

namespace forms {

// What the shell reports about the mouse on a notification-area icon. The
// shell reports only what happens over the icon: a release away from it
// never arrives.
enum class TrayMouseEvent {
    LeftDown,
    LeftUp,
    LeftDoubleClick, // the second press of a double click
    Other,           // right or middle button, movement
};

// When a click on the tray icon counts: a release of the left button on the
// icon is a click if a press of that button on the icon came before it since
// the last release on the icon. The second press of a double click is no
// press, so a double click counts once.
class TrayClickRule {
  public:
    // Feeds one event; true when it raises a click.
    bool Feed(TrayMouseEvent event);

  private:
    bool pressed_ = false;
};

} // namespace forms
