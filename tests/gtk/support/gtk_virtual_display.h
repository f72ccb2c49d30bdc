// GTK on an Xvfb of the test program's own, and running its main loop for a while.
#pragma once

#include <chrono>
#include <functional>
#include <string>

namespace testsupport {

// Starts an Xvfb of the test program's own at the first call, points DISPLAY
// at it and initialises GTK there (once per program: GTK cannot move to
// another display). Returns the display's name, or an empty one when the
// server or GTK did not start. The server ends with the program.
const std::string& StartGtkOnVirtualDisplay();

// Handles the default main context's events until done() holds or the time
// is up; returns done()'s last answer.
bool PumpGtkUntil(const std::function<bool()>& done, std::chrono::milliseconds bound);

// Handles the default main context's events for the whole time.
void PumpGtkFor(std::chrono::milliseconds time);

} // namespace testsupport
