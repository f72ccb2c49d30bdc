// Reading the selection on X11 against a real X server of the test's own (Xvfb) and owners of ours.

// GoogleTest first: Xlib's macros (None, Bool, Status) would break its headers.
#include <gtest/gtest.h>

#include "forms/gtk/selection_reader.h"
#include "tests/native/support/virtual_display.h"

#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <poll.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <vector>

namespace {

using forms::SelectionReader;
using std::chrono::milliseconds;

using testsupport::Connection;
using testsupport::VirtualDisplay;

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

// A megabyte of text, varied so that a piece lost, doubled or moved shows.
std::string Megabyte() {
    std::string text;
    text.reserve(1 << 20);
    for (int line = 0; text.size() < (1u << 20); ++line) {
        text += "Zeile " + std::to_string(line) + ": Häuser 家\n";
    }
    text.resize(1 << 20);
    return text;
}

class X11Selection : public ::testing::Test {
  protected:
    static void SetUpTestSuite() { XInitThreads(); }

    void SetUp() override {
        ASSERT_FALSE(server_.Name().empty()) << "Xvfb did not start (Debian: xvfb)";
        program_ = Connection(XOpenDisplay(server_.Name().c_str()));
        ASSERT_TRUE(program_);
    }

    VirtualDisplay server_;
    Connection program_;
};

// Generous, for the sanitizers; a read that works takes milliseconds.
constexpr milliseconds kBound{2000};

TEST_F(X11Selection, ReadsTheSelectedTextAsUtf8) {
    using A = Offer::Answer;
    const struct {
        const char* what;
        std::optional<Offer> primary;
        std::optional<Offer> clipboard;
        std::optional<std::string> expected;
    } cases[] = {
        {"a word", Offer{A::Utf8, "Haus", 0}, std::nullopt, "Haus"},
        {"UTF-8 beyond Latin-1", Offer{A::Utf8, "Häuser 家 😀", 0}, std::nullopt, "Häuser 家 😀"},
        {"lines with CR LF, unchanged", Offer{A::Utf8, "eins\r\nzwei\r\n\tdrei", 0}, std::nullopt,
         "eins\r\nzwei\r\n\tdrei"},
        {"an empty selection", Offer{A::Utf8, "", 0}, std::nullopt, ""},
        {"an owner that knows only STRING (Latin-1)",
         Offer{A::StringOnly,
               "Stra\xDF"
               "e",
               0},
         std::nullopt, "Straße"},
        {"PRIMARY before CLIPBOARD", Offer{A::Utf8, "markiert", 0}, Offer{A::Utf8, "kopiert", 0},
         "markiert"},
        {"no PRIMARY owner: CLIPBOARD", std::nullopt, Offer{A::Utf8, "kopiert", 0}, "kopiert"},
        {"CLIPBOARD in STRING only", std::nullopt, Offer{A::StringOnly, "gr\xFC\xDF", 0}, "grüß"},
        {"a PRIMARY owner without text: CLIPBOARD", Offer{A::Nothing, "", 0},
         Offer{A::Utf8, "kopiert", 0}, "kopiert"},
        {"no text from either", Offer{A::Nothing, "", 0}, Offer{A::Nothing, "", 0}, std::nullopt},
        {"no owner at all", std::nullopt, std::nullopt, std::nullopt},
        {"a megabyte in pieces (INCR)", Offer{A::Utf8, Megabyte(), 64 * 1024}, std::nullopt,
         Megabyte()},
        {"a megabyte in uneven pieces (INCR)", Offer{A::Utf8, Megabyte(), 100000}, std::nullopt,
         Megabyte()},
        {"STRING in pieces (INCR)", Offer{A::StringOnly, "gro\xDF und klein", 4}, std::nullopt,
         "groß und klein"},
        {"an empty selection with INCR", Offer{A::Utf8, "", 4}, std::nullopt, ""},
    };
    // One reader for all cases, as the program keeps one: nothing of one
    // read may leak into the next.
    SelectionReader reader(program_.get());
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        SelectionOwner owner(server_.Name(), c.primary, c.clipboard);
        ASSERT_TRUE(owner.Owns());
        const std::optional<std::string> text = reader.ReadText(kBound);
        EXPECT_EQ(text.has_value(), c.expected.has_value());
        if (text && c.expected) {
            EXPECT_EQ(text->size(), c.expected->size());
            EXPECT_TRUE(*text == *c.expected) << *text;
            // The answer's property is gone from the reader's window.
            const auto [window, property] = owner.LastAnswer();
            ASSERT_NE(window, 0u);
            Atom type = None;
            int format = 0;
            unsigned long items = 0;
            unsigned long after = 0;
            unsigned char* data = nullptr;
            ASSERT_EQ(XGetWindowProperty(program_.get(), window, property, 0, 1, False,
                                         AnyPropertyType, &type, &format, &items, &after, &data),
                      Success);
            if (data != nullptr) {
                XFree(data);
            }
            EXPECT_EQ(type, static_cast<Atom>(None));
        }
    }
}

TEST_F(X11Selection, OwnerThatNeverAnswersEndsTheReadAtTheBound) {
    using A = Offer::Answer;
    const milliseconds bound{300};
    const struct {
        const char* what;
        std::optional<Offer> primary;
        std::optional<Offer> clipboard;
    } cases[] = {
        {"PRIMARY", Offer{A::Never, "", 0}, std::nullopt},
        {"CLIPBOARD", std::nullopt, Offer{A::Never, "", 0}},
        {"INCR begun, no piece sent", Offer{A::Stalls, "Haus", 0}, std::nullopt},
    };
    SelectionReader reader(program_.get());
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        SelectionOwner owner(server_.Name(), c.primary, c.clipboard);
        ASSERT_TRUE(owner.Owns());
        const auto start = std::chrono::steady_clock::now();
        const std::optional<std::string> text = reader.ReadText(bound);
        const auto took =
            std::chrono::duration_cast<milliseconds>(std::chrono::steady_clock::now() - start);
        EXPECT_FALSE(text) << *text;
        EXPECT_GE(took, bound);
        EXPECT_LT(took, bound + milliseconds(500));
        std::printf("    %s: nothing after %lld ms (bound %lld ms)\n", c.what,
                    static_cast<long long>(took.count()), static_cast<long long>(bound.count()));
    }
}

TEST_F(X11Selection, EventsOfTheProgramsOtherWindowsStayQueued) {
    // The reader shares the program's connection: a message to another of the
    // program's windows, not yet read when the read starts, is still queued after it.
    Display* d = program_.get();
    const Window window =
        XCreateWindow(d, DefaultRootWindow(d), 0, 0, 1, 1, 0, 0, InputOnly, nullptr, 0, nullptr);
    XSync(d, False);
    SelectionReader reader(d);
    SelectionOwner owner(server_.Name(), Offer{Offer::Answer::Utf8, "Haus", 0}, std::nullopt);
    ASSERT_TRUE(owner.Owns());

    const Connection other(XOpenDisplay(server_.Name().c_str()));
    ASSERT_TRUE(other);
    XClientMessageEvent message{};
    message.type = ClientMessage;
    message.window = window;
    message.message_type = XInternAtom(other.get(), "TRANSLATOR_TEST", False);
    message.format = 32;
    message.data.l[0] = 42;
    XSendEvent(other.get(), window, False, NoEventMask, reinterpret_cast<XEvent*>(&message));
    XSync(other.get(), False);

    EXPECT_EQ(reader.ReadText(kBound), std::optional<std::string>("Haus"));
    XEvent event;
    ASSERT_TRUE(XCheckTypedWindowEvent(d, window, ClientMessage, &event));
    EXPECT_EQ(event.xclient.data.l[0], 42);
    XDestroyWindow(d, window);
}

} // namespace
