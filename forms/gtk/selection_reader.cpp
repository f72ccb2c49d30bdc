// The text the user selected in any program on X11: the PRIMARY selection, else CLIPBOARD.
#include "forms/gtk/selection_reader.h"

#include <X11/Xatom.h>
#include <poll.h>

#include <algorithm>

namespace forms {
namespace {

using Clock = std::chrono::steady_clock;

// With a pump, the wait for the owner sleeps in steps this long, so that the
// program's own events are handled meanwhile.
constexpr std::chrono::milliseconds kPumpStep(5);

// The X selection protocol in short: the requestor asks the server to have
// the selection's owner convert it to a target type (XConvertSelection),
// naming a property on one of its own windows. The owner writes the value
// into that property and sends SelectionNotify; a SelectionNotify whose
// property is None means the owner refused that target. The requestor reads
// the property and deletes it. An owner with more than it cares to write in
// one request answers with a property of type INCR instead (its value a lower
// bound of the size); then the requestor's deletion of that property asks for
// the first piece, and each later deletion for the next, until an empty piece
// ends the value.

// SelectionNotify and PropertyNotify events of one window.
Bool IsEventOf(Display* /*display*/, XEvent* event, XPointer window) {
    const Window ours = *reinterpret_cast<const Window*>(window);
    switch (event->type) {
    case SelectionNotify:
        return event->xselection.requestor == ours ? True : False;
    case PropertyNotify:
        return event->xproperty.window == ours ? True : False;
    default:
        return False;
    }
}

// STRING is Latin-1: each byte is the code point of the same number.
std::string Utf8OfLatin1(const std::string& latin1) {
    std::string utf8;
    utf8.reserve(latin1.size() * 2);
    for (const char c : latin1) {
        const auto code = static_cast<unsigned char>(c);
        if (code < 0x80) {
            utf8 += c;
        } else {
            utf8 += static_cast<char>(0xC0 | (code >> 6));
            utf8 += static_cast<char>(0x80 | (code & 0x3F));
        }
    }
    return utf8;
}

} // namespace

SelectionReader::SelectionReader(Display* display)
    : display_(display),
      // Input only and never mapped: it exists to be named as the requestor
      // and to hold the property the owner writes the answer into.
      window_(XCreateWindow(display, DefaultRootWindow(display), 0, 0, 1, 1, 0, 0, InputOnly,
                            nullptr, 0, nullptr)),
      clipboard_(XInternAtom(display, "CLIPBOARD", False)),
      utf8String_(XInternAtom(display, "UTF8_STRING", False)),
      incr_(XInternAtom(display, "INCR", False)),
      property_(XInternAtom(display, "TRANSLATOR_SELECTION", False)) {
    // The pieces of an INCR answer are announced by PropertyNotify.
    XSelectInput(display_, window_, PropertyChangeMask);
}

SelectionReader::~SelectionReader() {
    XDestroyWindow(display_, window_);
    // Events of the window still queued would otherwise reach the program.
    XSync(display_, False);
    XEvent event;
    while (XCheckIfEvent(display_, &event, IsEventOf, reinterpret_cast<XPointer>(&window_))) {
    }
}

std::optional<std::string> SelectionReader::ReadText(std::chrono::milliseconds bound,
                                                     const std::function<bool()>& pump) {
    const Clock::time_point deadline = Clock::now() + bound;
    struct PumpScope {
        const std::function<bool()>*& slot;
        ~PumpScope() { slot = nullptr; }
    } pumpScope{pump_};
    pump_ = pump ? &pump : nullptr;
    for (const Atom selection : {static_cast<Atom>(XA_PRIMARY), clipboard_}) {
        if (XGetSelectionOwner(display_, selection) == None) {
            continue;
        }
        // UTF8_STRING holds any text; older owners know only STRING.
        for (const Atom target : {utf8String_, static_cast<Atom>(XA_STRING)}) {
            const Answer answer = Convert(selection, target, deadline);
            if (answer.outcome == Outcome::Text) {
                return answer.text;
            }
            if (answer.outcome == Outcome::TimedOut) {
                return std::nullopt;
            }
        }
    }
    return std::nullopt;
}

SelectionReader::Answer SelectionReader::Convert(Atom selection, Atom target,
                                                 Clock::time_point deadline) {
    // Events left over from an earlier read, which ran out of time, belong to
    // nothing now.
    XEvent stale;
    while (XCheckIfEvent(display_, &stale, IsEventOf, reinterpret_cast<XPointer>(&window_))) {
    }
    XDeleteProperty(display_, window_, property_);
    // CurrentTime instead of the time of the user's action: the caller reads
    // the selection right after that action, so the owner then is the same.
    XConvertSelection(display_, selection, target, property_, window_, CurrentTime);
    for (;;) {
        const std::optional<XEvent> event = NextEvent(deadline);
        if (!event) {
            // The owner may still write its answer later; a later read
            // deletes it before asking again.
            return {Outcome::TimedOut, {}};
        }
        // PropertyNotify events before the answer are the owner writing it.
        if (event->type != SelectionNotify) {
            continue;
        }
        const XSelectionEvent& notify = event->xselection;
        // A late answer to an earlier request that ran out of time.
        if (notify.selection != selection || notify.target != target) {
            continue;
        }
        if (notify.property == None) {
            return {Outcome::Refused, {}};
        }
        const Property property = TakeProperty();
        if (property.type == incr_) {
            // Taking the INCR property deleted it, which asked for the first piece.
            return ReadIncrementally(deadline);
        }
        return TextOf(property);
    }
}

SelectionReader::Answer SelectionReader::ReadIncrementally(Clock::time_point deadline) {
    Property whole;
    for (;;) {
        const std::optional<XEvent> event = NextEvent(deadline);
        if (!event) {
            XDeleteProperty(display_, window_, property_);
            return {Outcome::TimedOut, {}};
        }
        if (event->type != PropertyNotify || event->xproperty.atom != property_ ||
            event->xproperty.state != PropertyNewValue) {
            continue;
        }
        Property piece = TakeProperty();
        if (piece.type == None) {
            // Taken already, on an earlier notice.
            continue;
        }
        if (piece.bytes.empty()) {
            // The end; it has the type of the pieces (and of an empty value).
            whole.type = piece.type;
            whole.format = piece.format;
            return TextOf(whole);
        }
        whole.type = piece.type;
        whole.format = piece.format;
        whole.bytes += piece.bytes;
    }
}

SelectionReader::Answer SelectionReader::TextOf(const Property& property) const {
    if (property.format != 8) {
        return {Outcome::Refused, {}};
    }
    if (property.type == utf8String_) {
        return {Outcome::Text, property.bytes};
    }
    if (property.type == XA_STRING) {
        return {Outcome::Text, Utf8OfLatin1(property.bytes)};
    }
    // Any other type is no text we know.
    return {Outcome::Refused, {}};
}

std::optional<XEvent> SelectionReader::NextEvent(Clock::time_point deadline) {
    // An owner that never answers must not hang the program: the wait for
    // each event ends at the deadline, and poll() on the connection sleeps
    // until the server sends something or the time is up.
    for (;;) {
        XEvent event;
        // Flushes our requests, reads what has arrived, takes only our events.
        if (XCheckIfEvent(display_, &event, IsEventOf, reinterpret_cast<XPointer>(&window_))) {
            return event;
        }
        if (pump_ != nullptr && !(*pump_)()) {
            return std::nullopt;
        }
        auto left = std::chrono::ceil<std::chrono::milliseconds>(deadline - Clock::now()).count();
        if (left <= 0) {
            return std::nullopt;
        }
        if (pump_ != nullptr) {
            left = std::min<decltype(left)>(left, kPumpStep.count());
        }
        pollfd connection{ConnectionNumber(display_), POLLIN, 0};
        poll(&connection, 1, static_cast<int>(left));
    }
}

SelectionReader::Property SelectionReader::TakeProperty() {
    // Read in pieces of 4 MiB (the length counts 32-bit units); the last read
    // deletes the property, which X does only once nothing is left after it.
    constexpr long kLength = 1L << 20;
    Property property;
    long offset = 0;
    for (;;) {
        Atom type = None;
        int format = 0;
        unsigned long items = 0;
        unsigned long after = 0;
        unsigned char* data = nullptr;
        if (XGetWindowProperty(display_, window_, property_, offset, kLength, True, AnyPropertyType,
                               &type, &format, &items, &after, &data) != Success) {
            return {};
        }
        property.type = type;
        property.format = format;
        if (data != nullptr) {
            // Items are bytes for format 8; the INCR value's size (format 32)
            // is not needed.
            if (format == 8) {
                property.bytes.append(reinterpret_cast<const char*>(data), items);
            }
            XFree(data);
        }
        if (type == None || after == 0) {
            return property;
        }
        offset += kLength;
    }
}

} // namespace forms
