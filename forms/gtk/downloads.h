// What the browser does with a response it cannot show: asks where to save it.
#pragma once

#include <webkit2/webkit2.h>

#include <string>

namespace forms {

// The server's suggested name as the name of a file in the folder the user
// picks: no folder parts, no leading dots or blanks (no hidden file), no
// control characters; "download" when nothing is left.
std::string SafeFileName(const std::string& suggested);

// Takes a download the engine started over from its start: nothing is
// written until the user picks a place in a save dialog modal to the view's
// window (GtkFileChooserNative: the desktop's portal dialog where the desktop
// asks for one or inside a sandbox, GTK's own elsewhere); Cancel cancels it
// with nothing written. A finished download says where the file went, a
// failed one why.
void TakeDownload(WebKitDownload* download);

} // namespace forms
