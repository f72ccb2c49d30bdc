// The hotkey on Wayland desktops: one shortcut bound through the desktop portal's GlobalShortcuts.
#pragma once

#include <chrono>
#include <functional>
#include <memory>
#include <string>

namespace hotkey::portal {

// The id of our one shortcut in the session, and the text the desktop shows
// for it.
inline constexpr char kShortcutId[] = "look-up-selection";
inline constexpr char kShortcutDescription[] = "Look up the selection";

// Whether the desktop session is a Wayland one, from the values of
// XDG_SESSION_TYPE and WAYLAND_DISPLAY (null when unset).
bool IsWaylandSession(const char* sessionType, const char* waylandDisplay);
// The same for this process's environment.
bool IsWaylandSession();

// How long the portal may take. A method call and the answer to a new
// session must come within `answer`; the answer to binding within `choice`,
// as the desktop may ask the user first.
struct PortalTimeouts {
    std::chrono::milliseconds answer{5000};
    std::chrono::milliseconds choice{60000};
};

// One global-shortcuts session for the life of the object, with our one
// shortcut bound in it. Everything runs on the GLib main loop of the thread
// that calls Start(); no call waits for the portal.
//
// Start() registers the program with the portal under its desktop id (where
// the portal offers that), makes a session and binds kShortcutId with the
// trigger as the preferred one; the desktop has the last word on the keys.
// onResult(true, what) says the shortcut is bound (`what` names the desktop's
// trigger when it tells it); onResult(false, why) says it is not: no session
// bus, no portal, a portal without global shortcuts, one that refused, or one
// that did not answer in time. onResult comes once, and once more with false
// when the binding goes later: the portal leaves the bus or the desktop ends
// the session. onActivated comes for each press of the shortcut of this
// session. Either callback may destroy the object.
//
// The destructor stops listening and closes the session.
class GlobalShortcutsPortal {
  public:
    GlobalShortcutsPortal(std::string desktopId, std::string trigger,
                          std::function<void()> onActivated,
                          std::function<void(bool bound, std::string why)> onResult,
                          PortalTimeouts timeouts = {});
    ~GlobalShortcutsPortal();
    GlobalShortcutsPortal(const GlobalShortcutsPortal&) = delete;
    GlobalShortcutsPortal& operator=(const GlobalShortcutsPortal&) = delete;

    void Start();

    // The session's object path once the portal made it, else empty.
    const std::string& SessionHandle() const;

    struct State;

  private:
    std::unique_ptr<State> state_;
};

} // namespace hotkey::portal
