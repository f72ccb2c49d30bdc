// The selection of the program with the focus: X's PRIMARY selection, else CLIPBOARD.
#include "forms/foreground_selection.h"

#include "forms/error.h"
#include "forms/gtk/browser_control_peer.h"
#include "forms/gtk/selection_reader.h"
#include "forms/gtk/x11_connection.h"
#include "forms/utf8.h"

#include <X11/Xlib.h>

#include <chrono>

namespace forms {
namespace {

// How long the selection's owner gets to answer, as the Windows build gives
// the program with the focus to carry out its copy.
constexpr std::chrono::milliseconds kAnswerBound(500);

} // namespace

// On X, text is the PRIMARY selection as soon as it is selected, so no copy
// keystroke is sent (in a terminal, Ctrl+C would interrupt the running
// command): the text is PRIMARY's, else CLIPBOARD's when no client owns
// PRIMARY or its owner gives no text, else empty. The reader works on an X
// connection of its own.
struct ForegroundSelection::Native {
    explicit Native(XConnection d) : display(std::move(d)), reader(display.get()) {}

    // The reader's window goes before its connection.
    XConnection display;
    SelectionReader reader;
};

ForegroundSelection::ForegroundSelection() = default;
ForegroundSelection::~ForegroundSelection() = default;

std::wstring ForegroundSelection::Take(const std::function<bool()>& pump) {
    // The hotkey's lookup follows: the page area gets its engine ready
    // while the selection is read.
    AnnounceLookUp();
    if (!native_) {
        XConnection display = OpenGtkXDisplay();
        if (!display) {
            throw Error(L"Cannot connect to the X display to read the selection");
        }
        native_ = std::make_unique<Native>(std::move(display));
    }
    const std::optional<std::string> text = native_->reader.ReadText(kAnswerBound, pump);
    return text ? FromUtf8(*text) : std::wstring();
}

} // namespace forms
