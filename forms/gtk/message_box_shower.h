// How GTK shows every box of the program, and the hook that lets tests see
// the boxes instead.
#pragma once

#include <gtk/gtk.h>

#include <string>

namespace forms {

// Every box runs through this: the caption, the text (UTF-8), the icon (none
// for GTK_MESSAGE_OTHER) and whether it goes in the middle of the screen.
// Tests replace it to see the boxes without showing them; nullptr restores it.
struct MessageBoxCall {
    GtkWidget* owner;
    std::string caption;
    std::string text;
    GtkMessageType type;
    bool centredOnScreen;
};
using MessageBoxShower = void (*)(const MessageBoxCall& call);
void SetMessageBoxShower(MessageBoxShower shower);

} // namespace forms
