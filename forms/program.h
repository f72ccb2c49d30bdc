// The program's start: the platform's entry point and the last error boundary.
#pragma once

namespace forms {

// Runs the program's body and gives back its exit code. Whatever escapes the
// body (a window or component that cannot be made, no display) ends here: the
// standard error box shows it (the standard error stream as well where no box
// can be shown), and the program ends with 1.
int RunProgram(int (*body)()) noexcept;

} // namespace forms

// The program's body, defined by the program: the platform's entry point
// (wWinMain, main; forms/<platform>/program_entry.cpp) runs it through
// forms::RunProgram once the platform's process-wide settings are made.
int ProgramMain();
