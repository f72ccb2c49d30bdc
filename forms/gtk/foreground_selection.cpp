// The selection of the program with the focus: X's PRIMARY selection, else CLIPBOARD.
#include "forms/gtk/foreground_selection.h"

#include "forms/error.h"
#include "forms/gtk/control.h"
#include "forms/gtk/selection_reader.h"
#include "forms/gtk/x11_connection.h"

#include <X11/Xlib.h>

#include <chrono>

namespace forms {
namespace {

// How long the selection's owner gets to answer, as the Windows build gives
// the program with the focus to carry out its copy.
constexpr std::chrono::milliseconds kAnswerBound(500);

} // namespace

struct ForegroundSelection::Reader {
    explicit Reader(XConnection d) : display(std::move(d)), reader(display.get()) {}

    // The reader's window goes before its connection.
    XConnection display;
    SelectionReader reader;
};

ForegroundSelection::ForegroundSelection() = default;
ForegroundSelection::~ForegroundSelection() = default;

std::wstring ForegroundSelection::Take(const std::function<bool()>& pump) {
    if (!reader_) {
        XConnection display = OpenGtkXDisplay();
        if (!display) {
            throw Error(L"Cannot connect to the X display to read the selection");
        }
        reader_ = std::make_unique<Reader>(std::move(display));
    }
    const std::optional<std::string> text = reader_->reader.ReadText(kAnswerBound, pump);
    return text ? FromUtf8(*text) : std::wstring();
}

} // namespace forms
