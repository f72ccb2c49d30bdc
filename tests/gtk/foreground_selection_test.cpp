// The selection the hotkey looks up, on an Xvfb of the test's own: other clients' and our own.

// GoogleTest first: Xlib's macros (None, Bool, Status) would break its headers.
#include <gtest/gtest.h>

#include "forms/gtk/foreground_selection.h"
#include "tests/gtk/support/gtk_virtual_display.h"
#include "tests/native/support/virtual_display.h"

#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <gtk/gtk.h>
#include <poll.h>

#include <array>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <optional>
#include <string>
#include <thread>

namespace {

using std::chrono::milliseconds;
using testsupport::PumpGtkUntil;

// How one owner of ours answers for a selection.
struct Offer {
    enum class Answer { Utf8, Refuses, Never };
    Answer answer;
    std::string text;
};

// Another client that owns PRIMARY and/or CLIPBOARD on a connection of its
// own and answers on a thread of its own. Gives its selections up when it
// goes.
class OtherOwner {
  public:
    OtherOwner(const std::string& displayName, std::optional<Offer> primary,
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
        for (const auto& [selection, offer] : Selections()) {
            if (*offer) {
                XSetSelectionOwner(d, selection, window_, CurrentTime);
            }
        }
        XSync(d, False);
        owns_ = true;
        for (const auto& [selection, offer] : Selections()) {
            owns_ = owns_ && (!*offer || XGetSelectionOwner(d, selection) == window_);
        }
        thread_ = std::thread([this] { Serve(); });
    }

    ~OtherOwner() {
        if (!display_) {
            return;
        }
        stop_ = true;
        thread_.join();
        for (const auto& [selection, offer] : Selections()) {
            if (*offer) {
                XSetSelectionOwner(display_.get(), selection, None, CurrentTime);
            }
        }
        XSync(display_.get(), False);
    }

    OtherOwner(const OtherOwner&) = delete;
    OtherOwner& operator=(const OtherOwner&) = delete;

    bool Owns() const { return owns_; }

  private:
    std::array<std::pair<Atom, const std::optional<Offer>*>, 2> Selections() const {
        return {{{XA_PRIMARY, &primary_}, {clipboardAtom_, &clipboard_}}};
    }

    void Serve() {
        Display* d = display_.get();
        while (!stop_) {
            while (XPending(d) > 0) {
                XEvent event;
                XNextEvent(d, &event);
                if (event.type == SelectionRequest) {
                    Answer(event.xselectionrequest);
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
        if (offer->answer == Offer::Answer::Utf8 && request.target == utf8_) {
            XChangeProperty(d, request.requestor, request.property, utf8_, 8, PropModeReplace,
                            reinterpret_cast<const unsigned char*>(offer->text.data()),
                            static_cast<int>(offer->text.size()));
            notify.property = request.property;
        }
        XSendEvent(d, request.requestor, False, NoEventMask, reinterpret_cast<XEvent*>(&notify));
        XFlush(d);
    }

    testsupport::Connection display_;
    std::optional<Offer> primary_;
    std::optional<Offer> clipboard_;
    Window window_ = 0;
    Atom clipboardAtom_ = 0;
    Atom utf8_ = 0;
    bool owns_ = false;
    std::atomic<bool> stop_{false};
    std::thread thread_;
};

// The pump the application gives: every waiting event of the main loop.
bool PumpGtk() {
    while (g_main_context_iteration(nullptr, FALSE)) {
    }
    return true;
}

// The owner gets this long to answer.
constexpr milliseconds kBound{500};
// What a read may take beyond it, under the sanitizers.
constexpr milliseconds kSlack{400};

class ForegroundSelection : public ::testing::Test {
  protected:
    void SetUp() override {
        ASSERT_FALSE(testsupport::StartGtkOnVirtualDisplay().empty())
            << "Xvfb or GTK did not start (Debian: xvfb)";
    }

    // The text taken, and how long it took.
    std::pair<std::wstring, milliseconds> TimedTake(const std::function<bool()>& pump) {
        const auto start = std::chrono::steady_clock::now();
        std::wstring text = selection_.Take(pump);
        return {std::move(text),
                std::chrono::duration_cast<milliseconds>(std::chrono::steady_clock::now() - start)};
    }

    forms::ForegroundSelection selection_;
};

TEST_F(ForegroundSelection, TextOfAnotherClientsPrimaryElseClipboard) {
    using A = Offer::Answer;
    const struct {
        const char* what;
        std::optional<Offer> primary;
        std::optional<Offer> clipboard;
        std::wstring text;
    } cases[] = {
        // clang-format off
        {"PRIMARY before CLIPBOARD",  Offer{A::Utf8, "Häuser"},    Offer{A::Utf8, "Wort"},      L"Häuser"},
        {"Chinese",                   Offer{A::Utf8, "字典 Grüße"}, std::nullopt,                L"字典 Grüße"},
        {"CLIPBOARD alone",           std::nullopt,                Offer{A::Utf8, "Straße 书"}, L"Straße 书"},
        {"PRIMARY gives no text",     Offer{A::Refuses, ""},       Offer{A::Utf8, "Wort"},      L"Wort"},
        {"nothing owned",             std::nullopt,                std::nullopt,                L""},
        {"an empty selection",        Offer{A::Utf8, ""},          Offer{A::Utf8, "Wort"},      L""},
        // clang-format on
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const OtherOwner owner(testsupport::StartGtkOnVirtualDisplay(), c.primary, c.clipboard);
        ASSERT_TRUE(owner.Owns());
        const auto [text, took] = TimedTake(PumpGtk);
        EXPECT_EQ(text, c.text);
        EXPECT_LT(took, kBound);
    }
}

TEST_F(ForegroundSelection, OwnerThatNeverAnswersGetsTheBound) {
    const OtherOwner owner(testsupport::StartGtkOnVirtualDisplay(), Offer{Offer::Answer::Never, ""},
                           Offer{Offer::Answer::Utf8, "Wort"});
    ASSERT_TRUE(owner.Owns());
    const auto [text, took] = TimedTake(PumpGtk);
    EXPECT_EQ(text, L"");
    EXPECT_GE(took, kBound);
    EXPECT_LT(took, kBound + kSlack);
    std::printf("    no answer: empty after %lld ms\n", static_cast<long long>(took.count()));

    // A program that is ending stops waiting at once.
    const auto [ending, tookEnding] = TimedTake([] { return false; });
    EXPECT_EQ(ending, L"");
    EXPECT_LT(tookEnding, milliseconds(100));
}

TEST_F(ForegroundSelection, TextSelectedInOurOwnEntryComesWhileEventsFlow) {
    GtkWidget* window = gtk_window_new(GTK_WINDOW_TOPLEVEL);
    GtkWidget* entry = gtk_entry_new();
    gtk_container_add(GTK_CONTAINER(window), entry);
    gtk_widget_show_all(window);
    gtk_entry_set_text(GTK_ENTRY(entry), "Ein Wörterbuch 词典");
    gtk_editable_select_region(GTK_EDITABLE(entry), 4, 18);
    const testsupport::Connection other(
        XOpenDisplay(testsupport::StartGtkOnVirtualDisplay().c_str()));
    ASSERT_TRUE(PumpGtkUntil([&] { return XGetSelectionOwner(other.get(), XA_PRIMARY) != None; },
                             milliseconds(3000)))
        << "the entry did not take PRIMARY";

    const auto [text, took] = TimedTake(PumpGtk);
    EXPECT_EQ(text, L"Wörterbuch 词典");
    EXPECT_LT(took, kBound);

    // Without the program's events handled, our own entry cannot answer.
    const auto [unanswered, tookUnanswered] = TimedTake([] { return true; });
    EXPECT_EQ(unanswered, L"");
    EXPECT_GE(tookUnanswered, kBound);
    // The answer it gives late is dropped; the next take is right again.
    EXPECT_EQ(TimedTake(PumpGtk).first, L"Wörterbuch 词典");
    gtk_widget_destroy(window);
}

} // namespace
