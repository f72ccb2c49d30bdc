// The selection the hotkey looks up, on an Xvfb of the test's own: other clients' and our own.

// GoogleTest first: Xlib's macros (None, Bool, Status) would break its headers.
#include <gtest/gtest.h>

#include "forms/foreground_selection.h"
#include "tests/gtk/support/gtk_virtual_display.h"
#include "tests/native/support/selection_owner.h"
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
using testsupport::Offer;
using testsupport::PumpGtkUntil;
using testsupport::SelectionOwner;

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
        {"PRIMARY gives no text",     Offer{A::Nothing, ""},       Offer{A::Utf8, "Wort"},      L"Wort"},
        {"nothing owned",             std::nullopt,                std::nullopt,                L""},
        {"an empty selection",        Offer{A::Utf8, ""},          Offer{A::Utf8, "Wort"},      L""},
        // clang-format on
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const SelectionOwner owner(testsupport::StartGtkOnVirtualDisplay(), c.primary, c.clipboard);
        ASSERT_TRUE(owner.Owns());
        const auto [text, took] = TimedTake(PumpGtk);
        EXPECT_EQ(text, c.text);
        EXPECT_LT(took, kBound);
    }
}

TEST_F(ForegroundSelection, OwnerThatNeverAnswersGetsTheBound) {
    const SelectionOwner owner(testsupport::StartGtkOnVirtualDisplay(),
                               Offer{Offer::Answer::Never, ""}, Offer{Offer::Answer::Utf8, "Wort"});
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
