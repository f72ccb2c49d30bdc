// The look-up command (translator --look-up-selection): handed to a running
// copy over the session bus, or done by this one once its window is made.
#pragma once

#include <glib.h>

#include <optional>
#include <string>

namespace forms {

// Where a running copy takes the command: a well-known name on the session
// bus, and the object and interface that serve it. The method
// LookUpSelection(s startup_id) answers at once and then looks the selection
// up, as the hotkey does (hotkey/gtk/system_hotkeys.cpp serves it).
inline constexpr char kCommandBusName[] = "example.brindeltovik.Translator";
inline constexpr char kCommandObjectPath[] = "/example/brindeltovik/Translator";
inline constexpr char kCommandInterface[] = "example.brindeltovik.Translator";
inline constexpr char kCommandMethod[] = "LookUpSelection";
// The command line's one option.
inline constexpr char kLookUpOption[] = "--look-up-selection";

// The X time of the user's action in a startup id (its "_TIME<n>" part, as
// desktops write launch ids); 0 for none.
guint32 StartupIdTime(const std::string& startupId);

// What became of handing the command to a running copy.
enum class Handover {
    Done,        // the running copy took it
    NoneRunning, // no copy owns the name (or there is no session bus)
    Failed,      // a copy owns it but did not answer in time, or refused
};
// Calls LookUpSelection of the copy that owns the name, waiting at most
// timeoutMs; why says what failed.
Handover HandToRunningCopy(const std::string& startupId, int timeoutMs, std::string& why);

// The look-up this process is to do once its window is made, because the
// command found no copy running: the action's time from the startup id.
// Set by the entry point; taken (once) by the hotkey's system side.
void RequestLookUpAtStart(guint32 actionTime);
std::optional<guint32> TakeLookUpAtStart();

} // namespace forms
