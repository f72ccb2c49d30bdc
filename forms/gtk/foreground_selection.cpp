// The selection of the program with the focus: X's PRIMARY selection, else CLIPBOARD.
#include "forms/gtk/foreground_selection.h"

#include "forms/error.h"
#include "forms/gtk/control.h"
#include "forms/gtk/selection_reader.h"

#include <X11/Xlib.h>

#include <gdk/gdk.h>
#include <gdk/gdkx.h>

#include <chrono>

namespace forms {
namespace {

// How long the selection's owner gets to answer, as the Windows build gives
// the program with the focus to carry out its copy.
constexpr std::chrono::milliseconds kAnswerBound(500);

// The display GTK has opened, or nullptr for the one $DISPLAY names.
const char* DisplayName() {
    GdkDisplay* display = gdk_display_get_default();
    if (display != nullptr && GDK_IS_X11_DISPLAY(display)) {
        return gdk_display_get_name(display);
    }
    return nullptr;
}

} // namespace

struct ForegroundSelection::Reader {
    struct DisplayCloser {
        void operator()(Display* display) const { XCloseDisplay(display); }
    };
    explicit Reader(Display* d) : display(d), reader(d) {}

    // The reader's window goes before its connection.
    std::unique_ptr<Display, DisplayCloser> display;
    SelectionReader reader;
};

ForegroundSelection::ForegroundSelection() = default;
ForegroundSelection::~ForegroundSelection() = default;

std::wstring ForegroundSelection::Take(const std::function<bool()>& pump) {
    if (!reader_) {
        Display* display = XOpenDisplay(DisplayName());
        if (display == nullptr) {
            throw Error(L"Cannot connect to the X display to read the selection");
        }
        reader_ = std::make_unique<Reader>(display);
    }
    const std::optional<std::string> text = reader_->reader.ReadText(kAnswerBound, pump);
    return text ? FromUtf8(*text) : std::wstring();
}

} // namespace forms
