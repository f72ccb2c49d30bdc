// Whether the web engine's sandbox can start, tried before the first page.
#pragma once

#include <gtk/gtk.h>

#include <string>
#include <vector>

namespace forms {

// WebKit runs each web process in bubblewrap, which needs a user namespace of
// its own. Where the system refuses one (AppArmor 4 restricting unprivileged
// user namespaces to programs it has a profile for, a kernel setting), the
// engine aborts the whole program at its first page. The probe makes such a
// namespace as bubblewrap does, in a child process, before the engine starts.
struct SandboxProbeResult {
    bool canStart = false;
    // Why not, in the words of the probe's command (its last line of errors)
    // or of the system; empty when it can.
    std::string reason;
};

// The probe's command: bubblewrap making the namespaces of a web process
// around a program that does nothing.
std::vector<std::string> DefaultSandboxProbeCommand();

// Sets the probe's command (an empty one: the default) and forgets an earlier
// answer; for tests, which point it at a failing command.
void SetSandboxProbeCommand(std::vector<std::string> command);

// Runs the command and tells what it showed.
SandboxProbeResult ProbeSandbox(const std::vector<std::string>& command);

// The notice shown in the page area when the sandbox cannot start: the
// reason and the fixes (the program's AppArmor profile, or the system's
// setting).
std::string SandboxNotice(const std::string& reason);

// Before the engine's first page: runs the probe once per process and, when
// the sandbox cannot start, shows the notice in the page area and answers
// false (no page may be loaded: the engine would abort the program, and the
// sandbox is never switched off to get one). Answers true when pages may load.
bool SandboxCanStart(GtkBox* pageArea);

} // namespace forms
