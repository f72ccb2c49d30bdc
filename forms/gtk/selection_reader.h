// The text the user selected in any program on X11: the PRIMARY selection, else CLIPBOARD.
#pragma once

#include <X11/Xlib.h>

#include <chrono>
#include <functional>
#include <optional>
#include <string>

namespace forms {

// Reads the user's selection as UTF-8 through a hidden window of its own on
// one X display. PRIMARY comes first: on X, text is PRIMARY as soon as it is
// selected, with no copy keystroke; a synthetic Ctrl+C would interrupt the
// command running in a terminal. When no client owns PRIMARY (or its owner
// gives no text), CLIPBOARD is read the same way.
//
// The display may be the program's own: only SelectionNotify and
// PropertyNotify events of the hidden window are taken from its queue, all
// others stay there. The display must outlive this object, and be used from
// one thread at a time.
class SelectionReader {
  public:
    explicit SelectionReader(Display* display);
    ~SelectionReader();
    SelectionReader(const SelectionReader&) = delete;
    SelectionReader& operator=(const SelectionReader&) = delete;

    // The selection's text, converted to UTF-8 from Latin-1 when its owner
    // only gives STRING; an empty selection gives an empty string. Nothing
    // when neither selection has an owner that gives text, or when the
    // answer is not complete within the bound (which covers the whole read,
    // both selections and a large answer in many pieces included).
    //
    // The owner may be this very program, whose answer comes only from its
    // own event loop: a pump given here is called between the steps of the
    // wait to handle the program's waiting events (it returns false once the
    // program is ending, which ends the read as if the time were up).
    std::optional<std::string> ReadText(std::chrono::milliseconds bound,
                                        const std::function<bool()>& pump = {});

  private:
    enum class Outcome { Text, Refused, TimedOut };
    struct Answer {
        Outcome outcome;
        std::string text;
    };
    struct Property {
        Atom type = None;
        int format = 0;
        std::string bytes;
    };

    Answer Convert(Atom selection, Atom target, std::chrono::steady_clock::time_point deadline);
    Answer ReadIncrementally(std::chrono::steady_clock::time_point deadline);
    Answer TextOf(const Property& property) const;
    std::optional<XEvent> NextEvent(std::chrono::steady_clock::time_point deadline);
    Property TakeProperty();

    Display* display_;
    Window window_;
    Atom clipboard_;
    Atom utf8String_;
    Atom incr_;
    Atom property_;
    const std::function<bool()>* pump_ = nullptr; // during a read only
};

} // namespace forms
