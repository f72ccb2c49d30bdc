// An owner of the X selections of the tests' own, answering as another program would.
#pragma once

// Xlib comes in here: include GoogleTest before this header (Xlib's macros
// None, Bool and Status would break its headers).
#include "tests/native/support/virtual_display.h"

#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <poll.h>

#include <algorithm>
#include <atomic>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <utility>
#include <vector>

namespace testsupport {

// How an owner of ours answers for one selection.
struct Offer {
    enum class Answer {
        Utf8,       // UTF8_STRING; STRING refused
        StringOnly, // STRING (the text as Latin-1 bytes); UTF8_STRING refused
        Nothing,    // refuses every target
        Never,      // never answers at all
        Stalls,     // answers UTF8_STRING with INCR, then sends no piece
    };
    Answer answer = Answer::Utf8;
    std::string text;
    // Sends the text in pieces of this many bytes with INCR; 0: all at once.
    size_t incrPiece = 0;
};

// A client that owns PRIMARY and/or CLIPBOARD on a connection of its own and
// answers SelectionRequest events on a thread of its own, as another program
// would. Gives its selections up before it goes, so the next case sees no
// owner at once.
class SelectionOwner {
  public:
    SelectionOwner(const std::string& displayName, std::optional<Offer> primary,
                   std::optional<Offer> clipboard)
        : display_(XOpenDisplay(displayName.c_str())), primary_(std::move(primary)),
          clipboard_(std::move(clipboard)) {
        if (!display_) {
            return;
        }
        Display* d = display_.get();
        window_ = XCreateWindow(d, DefaultRootWindow(d), 0, 0, 1, 1, 0, 0, InputOnly, nullptr, 0,
                                nullptr);
        clipboardAtom_ = XInternAtom(d, "CLIPBOARD", False);
        utf8_ = XInternAtom(d, "UTF8_STRING", False);
        incr_ = XInternAtom(d, "INCR", False);
        if (primary_) {
            XSetSelectionOwner(d, XA_PRIMARY, window_, CurrentTime);
        }
        if (clipboard_) {
            XSetSelectionOwner(d, clipboardAtom_, window_, CurrentTime);
        }
        XSync(d, False);
        owns_ = (!primary_ || XGetSelectionOwner(d, XA_PRIMARY) == window_) &&
                (!clipboard_ || XGetSelectionOwner(d, clipboardAtom_) == window_);
        thread_ = std::thread([this] { Serve(); });
    }

    ~SelectionOwner() {
        if (!display_) {
            return;
        }
        stop_ = true;
        thread_.join();
        Display* d = display_.get();
        if (primary_) {
            XSetSelectionOwner(d, XA_PRIMARY, None, CurrentTime);
        }
        if (clipboard_) {
            XSetSelectionOwner(d, clipboardAtom_, None, CurrentTime);
        }
        XSync(d, False);
    }

    SelectionOwner(const SelectionOwner&) = delete;
    SelectionOwner& operator=(const SelectionOwner&) = delete;

    bool Owns() const { return owns_; }

    // Where the last answer was written: the requestor's window and property.
    std::pair<Window, Atom> LastAnswer() {
        std::lock_guard<std::mutex> lock(mutex_);
        return lastAnswer_;
    }

  private:
    struct Transfer {
        Window requestor;
        Atom property;
        Atom type;
        std::string bytes;
        size_t piece;
        size_t sent;
    };

    void Serve() {
        Display* d = display_.get();
        while (!stop_) {
            while (XPending(d) > 0) {
                XEvent event;
                XNextEvent(d, &event);
                if (event.type == SelectionRequest) {
                    Answer(event.xselectionrequest);
                } else if (event.type == PropertyNotify &&
                           event.xproperty.state == PropertyDelete) {
                    SendNextPiece(event.xproperty.window, event.xproperty.atom);
                }
            }
            pollfd p{ConnectionNumber(d), POLLIN, 0};
            poll(&p, 1, 20);
        }
    }

    void Answer(const XSelectionRequestEvent& request) {
        Display* d = display_.get();
        const std::optional<Offer>& offer = request.selection == XA_PRIMARY ? primary_ : clipboard_;
        if (!offer || offer->answer == Offer::Answer::Never) {
            return;
        }
        XSelectionEvent notify{};
        notify.type = SelectionNotify;
        notify.display = d;
        notify.requestor = request.requestor;
        notify.selection = request.selection;
        notify.target = request.target;
        notify.time = request.time;
        notify.property = None;
        const Atom type = offer->answer == Offer::Answer::StringOnly ? XA_STRING : utf8_;
        if (offer->answer != Offer::Answer::Nothing && request.target == type) {
            const Atom property = request.property == None ? request.target : request.property;
            if (offer->answer == Offer::Answer::Stalls) {
                const long size = static_cast<long>(offer->text.size());
                XChangeProperty(d, request.requestor, property, incr_, 32, PropModeReplace,
                                reinterpret_cast<const unsigned char*>(&size), 1);
            } else if (offer->incrPiece > 0) {
                // Told of each deletion of the property, which asks for the next piece.
                XSelectInput(d, request.requestor, PropertyChangeMask);
                const long size = static_cast<long>(offer->text.size());
                XChangeProperty(d, request.requestor, property, incr_, 32, PropModeReplace,
                                reinterpret_cast<const unsigned char*>(&size), 1);
                transfers_.push_back(
                    {request.requestor, property, type, offer->text, offer->incrPiece, 0});
            } else {
                XChangeProperty(d, request.requestor, property, type, 8, PropModeReplace,
                                reinterpret_cast<const unsigned char*>(offer->text.data()),
                                static_cast<int>(offer->text.size()));
            }
            notify.property = property;
            std::lock_guard<std::mutex> lock(mutex_);
            lastAnswer_ = {request.requestor, property};
        }
        XSendEvent(d, request.requestor, False, NoEventMask, reinterpret_cast<XEvent*>(&notify));
        XFlush(d);
    }

    // Writes the next piece of an INCR transfer, the last one empty.
    void SendNextPiece(Window requestor, Atom property) {
        const auto it = std::find_if(transfers_.begin(), transfers_.end(), [&](const Transfer& t) {
            return t.requestor == requestor && t.property == property;
        });
        if (it == transfers_.end()) {
            return;
        }
        const size_t length = std::min(it->piece, it->bytes.size() - it->sent);
        XChangeProperty(display_.get(), requestor, property, it->type, 8, PropModeReplace,
                        reinterpret_cast<const unsigned char*>(it->bytes.data() + it->sent),
                        static_cast<int>(length));
        XFlush(display_.get());
        it->sent += length;
        if (length == 0) {
            transfers_.erase(it);
        }
    }

    Connection display_;
    std::optional<Offer> primary_;
    std::optional<Offer> clipboard_;
    Window window_ = 0;
    Atom clipboardAtom_ = 0;
    Atom utf8_ = 0;
    Atom incr_ = 0;
    bool owns_ = false;
    std::vector<Transfer> transfers_;
    std::atomic<bool> stop_{false};
    std::mutex mutex_;
    std::pair<Window, Atom> lastAnswer_{0, 0};
    std::thread thread_;
};

} // namespace testsupport
