// The program's entry point on Linux desktops: the program itself, or with
// --look-up-selection the look-up command for desktop shortcuts.
#include "forms/gtk/look_up_command.h"
#include "forms/program.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

namespace {

// How long a running copy may take to accept the command.
constexpr int kHandoverTimeoutMs = 900;

// The look-up command: a running copy does the look-up and this process ends
// with 0; with none running, this process becomes the program and does it
// once its window is made.
int LookUpCommand(const char* self) {
    const char* id = std::getenv("DESKTOP_STARTUP_ID");
    const std::string startupId = id ? id : "";
    std::string why;
    switch (forms::HandToRunningCopy(startupId, kHandoverTimeoutMs, why)) {
    case forms::Handover::Done:
        // The startup id is the running copy's now.
        unsetenv("DESKTOP_STARTUP_ID");
        return 0;
    case forms::Handover::NoneRunning:
        // GTK takes the startup id for the window it maps first.
        forms::RequestLookUpAtStart(forms::StartupIdTime(startupId));
        return forms::RunProgram(ProgramMain);
    case forms::Handover::Failed:
        break;
    }
    std::fprintf(stderr, "%s: the running copy did not take the look-up: %s\n", self, why.c_str());
    return 1;
}

} // namespace

int main(int argc, char** argv) {
    if (argc == 2 && std::strcmp(argv[1], forms::kLookUpOption) == 0) {
        return LookUpCommand(argv[0]);
    }
    if (argc > 1) {
        std::fprintf(stderr, "Usage: %s [%s]\n", argv[0], forms::kLookUpOption);
        return 2;
    }
    return forms::RunProgram(ProgramMain);
}
