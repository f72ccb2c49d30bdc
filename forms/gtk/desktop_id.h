// The program's name on Linux desktops.
#pragma once

namespace forms {

// The program's name on the desktop: its application id, the name of its
// desktop entry (<id>.desktop) and of its icon in the icon theme. A
// reverse-DNS name under the maker's domain, unique desktop-wide.
constexpr char kDesktopId[] = "example.brindeltovik.Translator";

} // namespace forms
