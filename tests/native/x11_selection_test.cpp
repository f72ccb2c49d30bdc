// Reading the selection on X11 against a real X server of the test's own (Xvfb) and owners of ours.

// GoogleTest first: Xlib's macros (None, Bool, Status) would break its headers.
#include <gtest/gtest.h>

#include "forms/gtk/selection_reader.h"
#include "tests/native/support/selection_owner.h"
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
using testsupport::Offer;
using testsupport::SelectionOwner;
using testsupport::VirtualDisplay;

// A megabyte of text, varied so that a piece lost, doubled or moved shows.
std::string Megabyte() {
    // The line numbers make every line different, so a piece lost, doubled or moved changes the
    // text.
    std::string text;
    text.reserve(1 << 20);
    for (int line = 0; text.size() < (1u << 20); ++line) {
        text += "Zeile " + std::to_string(line) + ": Häuser 家\n";
    }
    // The loop stops at the first line that reaches 1 << 20 bytes. resize cuts that overshoot,
    // leaving exactly 1048576 bytes.
    text.resize(1 << 20);
    return text;
}

// Each test gets its own Xvfb server (server_) and one connection to it (program_), which stands
// for the program's own display connection.
class X11Selection : public ::testing::Test {
  protected:
    // XInitThreads must come before any other Xlib call for Xlib to lock its connections. It runs
    // once per suite, before the first SetUp opens a display.
    static void SetUpTestSuite() { XInitThreads(); }

    void SetUp() override {
        // An empty name means no server is running. ASSERT ends the test before anything tries to
        // connect.
        ASSERT_FALSE(server_.Name().empty()) << "Xvfb did not start (Debian: xvfb)";
        // XOpenDisplay returns null on failure, and the ASSERT_TRUE below checks for that through
        // Connection.
        program_ = Connection(XOpenDisplay(server_.Name().c_str()));
        ASSERT_TRUE(program_);
    }

    // server_ is declared before program_, so the server is started before the connection is
    // opened and is destroyed after the connection is closed.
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
        // Each case gets a fresh owner holding its PRIMARY and CLIPBOARD offers. Owns() must hold
        // before the read, or the read would find no owner.
        SelectionOwner owner(server_.Name(), c.primary, c.clipboard);
        ASSERT_TRUE(owner.Owns());
        // ReadText gives nullopt when neither selection yields text within the bound.
        const std::optional<std::string> text = reader.ReadText(kBound);
        EXPECT_EQ(text.has_value(), c.expected.has_value());
        if (text && c.expected) {
            // Sizes are compared first so that a length mismatch in the megabyte cases is reported
            // as two numbers. The == comparison then streams only the text that was read.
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
            // This reads one long from offset 0 with delete set to False, so the check itself
            // leaves the property as it is. Xlib reports type None when the property does not
            // exist.
            ASSERT_EQ(XGetWindowProperty(program_.get(), window, property, 0, 1, False,
                                         AnyPropertyType, &type, &format, &items, &after, &data),
                      Success);
            // data is only set when the property existed, so it is freed only then.
            if (data != nullptr) {
                XFree(data);
            }
            EXPECT_EQ(type, static_cast<Atom>(None));
        }
    }
}

// Each case has an owner that either never answers or begins INCR and sends nothing. The read must
// give nothing, and it must end no earlier than the bound and less than 500 ms after it.
TEST_F(X11Selection, OwnerThatNeverAnswersEndsTheReadAtTheBound) {
    using A = Offer::Answer;
    // The bound is short so the three cases finish quickly. The 500 ms slack after it still
    // absorbs a slow machine.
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
        // GoogleTest evaluates the streamed message only on failure, that is, only when text holds
        // a value. Dereferencing it there is therefore valid.
        EXPECT_FALSE(text) << *text;
        EXPECT_GE(took, bound);
        EXPECT_LT(took, bound + milliseconds(500));
        // The printed timing shows in the test output even when all the checks pass.
        std::printf("    %s: nothing after %lld ms (bound %lld ms)\n", c.what,
                    static_cast<long long>(took.count()), static_cast<long long>(bound.count()));
    }
}

TEST_F(X11Selection, EventsOfTheProgramsOtherWindowsStayQueued) {
    // The reader shares the program's connection: a message to another of the
    // program's windows, not yet read when the read starts, is still queued after it.
    Display* d = program_.get();
    // The window is an unmapped 1x1 InputOnly window on the program's connection. It stands for
    // one of the program's other windows.
    const Window window =
        XCreateWindow(d, DefaultRootWindow(d), 0, 0, 1, 1, 0, 0, InputOnly, nullptr, 0, nullptr);
    // XSync makes the window exist on the server before the other connection sends to it.
    XSync(d, False);
    SelectionReader reader(d);
    SelectionOwner owner(server_.Name(), Offer{Offer::Answer::Utf8, "Haus", 0}, std::nullopt);
    ASSERT_TRUE(owner.Owns());

    // A second connection sends the message, as another client would.
    const Connection other(XOpenDisplay(server_.Name().c_str()));
    ASSERT_TRUE(other);
    XClientMessageEvent message{};
    message.type = ClientMessage;
    message.window = window;
    message.message_type = XInternAtom(other.get(), "TRANSLATOR_TEST", False);
    message.format = 32;
    message.data.l[0] = 42;
    // With an empty event mask, X delivers a sent event to the client that created the destination
    // window, which here is the program's connection.
    XSendEvent(other.get(), window, False, NoEventMask, reinterpret_cast<XEvent*>(&message));
    // XSync on the sender puts the message at the server before the read starts, so it is already
    // pending on the program's connection.
    XSync(other.get(), False);

    EXPECT_EQ(reader.ReadText(kBound), std::optional<std::string>("Haus"));
    XEvent event;
    // The message must still be in the queue after the read. It would be missing had the reader
    // taken it while waiting for its own events.
    ASSERT_TRUE(XCheckTypedWindowEvent(d, window, ClientMessage, &event));
    EXPECT_EQ(event.xclient.data.l[0], 42);
    XDestroyWindow(d, window);
}

} // namespace
