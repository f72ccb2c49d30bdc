// The text of the About box.
#pragma once

#include <string>

namespace ui {

// The text of the About box: the maker's notice, the maker's address, an
// empty line and the version history, joined by CR LF (8-bit ANSI text).
std::string AboutText();

} // namespace ui
