// The lookups of the main window on Linux, with the real web view: every
// address really goes out over HTTP, to a local server that stands in for
// the dictionary as the browser's proxy, so the addresses stay the program's
// own; the history over real pages; keys inside a page.
#include "forms/components.h"
#include "forms/gtk/browser_control_peer.h"
#include "forms/utf8.h"
#include "lookup/addresses.h"
#include "lookup/language_pairs.h"
#include "tests/fixtures/query_addresses.h"
#include "tests/gtk/support/gtk_virtual_display.h"
#include "tests/gtk/support/local_http_server.h"
#include "tests/gtk/support/main_window_test.h"
#include "ui/unit1.h"

#include <gtest/gtest.h>

#include <chrono>
#include <memory>
#include <string>
#include <vector>

namespace {

using std::chrono::milliseconds;
using testsupport::PressKey;
using testsupport::PumpGtkUntil;

constexpr milliseconds kWait{15000};

std::string Narrow(const std::wstring& text) {
    return forms::ToUtf8(text);
}

// Whether the page's focused element is a text field, as the page's own
// script sees it.
bool PageFieldHasFocus(WebKitWebView* view) {
    struct Answer {
        bool done = false;
        bool yes = false;
    };
    // Shared with the callback, which may come after a wait that gave up.
    auto answer = std::make_shared<Answer>();
    webkit_web_view_evaluate_javascript(
        view, "document.activeElement !== null && document.activeElement.tagName === 'INPUT'", -1,
        nullptr, nullptr, nullptr,
        [](GObject* object, GAsyncResult* result, gpointer data) {
            std::unique_ptr<std::shared_ptr<Answer>> held(
                static_cast<std::shared_ptr<Answer>*>(data));
            JSCValue* value = webkit_web_view_evaluate_javascript_finish(WEBKIT_WEB_VIEW(object),
                                                                         result, nullptr);
            (*held)->yes = value && jsc_value_to_boolean(value);
            if (value) {
                g_object_unref(value);
            }
            (*held)->done = true;
        },
        new std::shared_ptr<Answer>(answer));
    PumpGtkUntil([&] { return answer->done; }, kWait);
    return answer->yes;
}

class Lookup : public testsupport::MainWindowTest {
  protected:
    static void SetUpTestSuite() {
        ASSERT_FALSE(testsupport::StartGtkOnVirtualDisplay(testsupport::Session::Desktop).empty());
        server_ = new testsupport::LocalHttpServer;
        // Every address of the program goes to the local server, whatever its
        // host: the server stands in as the proxy and sees the whole address.
        // The engine's network process, started with the first page, takes
        // the proxy from its environment as from a user's.
        g_setenv("http_proxy", server_->Base().c_str(), TRUE);
    }
    static void TearDownTestSuite() {
        delete server_;
        server_ = nullptr;
    }

    ui::TForm1& form() { return *ui::Form1; }

    // Types the text into the edit box, presses Translate and returns the
    // address the server then received.
    std::string Translate(const std::wstring& text) {
        form().Editbox1.SetText(text);
        const std::size_t before = server_->RequestCount();
        gtk_button_clicked(GTK_BUTTON(form().Button1.handle()));
        const auto target = server_->WaitForRequest(before + 1, kWait, Pump);
        return target ? *target : "(nothing arrived)";
    }
    std::string ShownAddress() {
        WebKitWebView* view = forms::ViewOf(form().mzGecko);
        const gchar* uri = view ? webkit_web_view_get_uri(view) : nullptr;
        return uri ? uri : "";
    }
    bool Loaded() {
        WebKitWebView* view = forms::ViewOf(form().mzGecko);
        return view && !webkit_web_view_is_loading(view);
    }
    static void Pump() { g_main_context_iteration(nullptr, FALSE); }

    static testsupport::LocalHttpServer* server_;
};

testsupport::LocalHttpServer* Lookup::server_ = nullptr;

const std::string Base = Narrow(lookup::DictionaryBaseAddress);

TEST_F(Lookup, EveryPairAndDirectionSendsItsAddress) {
    for (int pair = 0; pair < lookup::PairCount; ++pair) {
        for (int direction = 0; direction < 3; ++direction) {
            SCOPED_TRACE(testing::Message() << "pair " << pair << ", direction " << direction);
            form().ComboBox1.SetItemIndex(pair);
            form().RadioGroup1.SetItemIndex(direction);
            EXPECT_EQ(Translate(L"Haus"), Base + Narrow(fixtures::kHausAddresses[pair][direction]));
        }
    }
}

TEST_F(Lookup, TextsReachTheServiceAsTheyWereTyped) {
    // English, Auto: "/?search=" and the text. What is no ASCII goes out as
    // UTF-8, percent-encoded; a blank as the browser writes it.
    struct Case {
        const char* what;
        std::wstring text;
        std::string wire;
    } cases[] = {
        {"ampersand", L"a&b", "a&b"},
        {"three blanks", L"   ", "%20%20%20"},
        {"tab and line break", L"a\tb\nc", "a%09b%0Ac"},
        {"umlauts", L"Häuser über", "H%C3%A4user%20%C3%BCber"},
        {"Chinese", L"家", "%E5%AE%B6"},
        {"beyond the BMP", L"\U0001F600", "%F0%9F%98%80"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(Translate(c.text), Base + "/?search=" + c.wire);
    }
    const std::wstring megabyte(1 << 20, L'x');
    EXPECT_EQ(Translate(megabyte).size(),
              Base.size() + std::string("/?search=").size() + (1 << 20));
}

TEST_F(Lookup, BackForwardAndRefreshWalkARealHistory) {
    ui::TForm1& f = form();
    // Before the first page: no earlier, no later page, nothing to refresh.
    gtk_button_clicked(GTK_BUTTON(f.Button3.handle()));
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0].text, "There is no earlier page to go back to.");
    EXPECT_EQ(boxes[0].type, GTK_MESSAGE_ERROR);
    EXPECT_EQ(boxes[0].caption, Narrow(app_->Title()));

    const std::string one = Translate(L"eins");
    ASSERT_TRUE(PumpGtkUntil([&] { return Loaded() && ShownAddress() == one; }, kWait));
    const std::string two = Translate(L"zwei");
    ASSERT_TRUE(PumpGtkUntil([&] { return Loaded() && ShownAddress() == two; }, kWait));

    gtk_button_clicked(GTK_BUTTON(f.Button3.handle())); // <<<
    EXPECT_TRUE(PumpGtkUntil([&] { return Loaded() && ShownAddress() == one; }, kWait));
    gtk_button_clicked(GTK_BUTTON(f.Button4.handle())); // >>>
    EXPECT_TRUE(PumpGtkUntil([&] { return Loaded() && ShownAddress() == two; }, kWait));

    const std::size_t fetched = server_->CountOf(two);
    gtk_button_clicked(GTK_BUTTON(f.Button5.handle())); // Refresh
    EXPECT_TRUE(server_->WaitForTarget(two, fetched + 1, kWait, Pump));

    boxes.clear();
    gtk_button_clicked(GTK_BUTTON(f.Button4.handle()));
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0].text, "There is no later page to go forward to.");

    gtk_button_clicked(GTK_BUTTON(f.Button6.handle())); // Home
    const std::string home = Narrow(lookup::HomePageAddress) + "/";
    EXPECT_TRUE(server_->WaitForTarget(home, 1, kWait, Pump));
}

TEST_F(Lookup, KeysInsideThePageAreThePages) {
    // The result page holds a form whose field has the focus once loaded.
    server_->SetPage(Base + "/", {testsupport::pages::Form(Base + "/submitted", "q")});
    Translate(L"Haus");
    ASSERT_TRUE(PumpGtkUntil([&] { return Loaded(); }, kWait));
    GtkWidget* view = GTK_WIDGET(forms::ViewOf(form().mzGecko));
    gtk_widget_grab_focus(view);
    ASSERT_TRUE(PumpGtkUntil([&] { return gtk_widget_has_focus(view); }, kWait));
    // The field takes the focus inside the page a moment after the load (its
    // autofocus): keys typed before would go to the page's body.
    ASSERT_TRUE(
        PumpGtkUntil([&] { return PageFieldHasFocus(forms::ViewOf(form().mzGecko)); }, kWait));

    // "c" is no access key in the page, space no button press, Enter submits
    // the page's form and presses no panel button.
    for (const char* key : {"c", "space", "h"}) {
        PressKey(key);
    }
    PressKey("a", {"Control_L"});
    PressKey("c", {"Control_L"});
    GtkClipboard* clipboard = gtk_clipboard_get(GDK_SELECTION_CLIPBOARD);
    std::string copied;
    EXPECT_TRUE(PumpGtkUntil(
        [&] {
            gchar* text = gtk_clipboard_wait_for_text(clipboard);
            copied = text ? text : "";
            g_free(text);
            return copied == "c h";
        },
        kWait))
        << "copied: " << copied;
    const std::size_t lookups = server_->CountOf(Base + "/?search=Haus");
    PressKey("Return");
    EXPECT_TRUE(server_->WaitForTarget(Base + "/submitted?q=c+h", 1, kWait, Pump))
        << "Enter in the page did not submit the page's form";
    EXPECT_EQ(server_->CountOf(Base + "/?search=Haus"), lookups)
        << "Enter in the page pressed Translate";
    EXPECT_TRUE(app_->ProcessMessages()) << "a key in the page closed the window";
    EXPECT_TRUE(boxes.empty()) << "a key in the page pressed a panel button";
    server_->SetPage(Base + "/", {testsupport::pages::Document("Result", "<p>Haus</p>")});
}

} // namespace
