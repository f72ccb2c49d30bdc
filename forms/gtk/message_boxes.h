// The standard error box, the simple message box and the boxes with 8-bit text, over GTK.
#pragma once

#include "forms/description.h"

#include <gtk/gtk.h>

#include <string>

namespace forms {

// The standard error box: the error's message (with the full-stop rule), the
// application title as caption, the error icon and one OK button; modal to
// the owner.
void ShowErrorBox(GtkWidget* owner, const std::wstring& message, const std::wstring& title);

// The simple message box: the text, the application title as caption, no
// icon, one OK button (Enter and Escape press it), in the middle of the screen.
void ShowSimpleMessage(GtkWidget* owner, const std::wstring& text, const std::wstring& title);

// A box with 8-bit text in the Windows ANSI code page (the texts the program
// shares with its Windows build; CR LF ends a line), a caption, the icon and
// one OK button.
void ShowAnsiMessageBox(GtkWidget* owner, const std::string& text, const char* caption,
                        MessageIcon icon);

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
