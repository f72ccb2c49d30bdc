// Where the web engine's sandbox cannot start: the probe tells why, and the
// main window shows our notice in its page area instead of loading a page (the
// engine would abort the program), while the rest of the window still answers.
#include "forms/gtk/browser_control_peer.h"
#include "forms/gtk/sandbox_probe.h"
#include "tests/gtk/support/gtk_virtual_display.h"
#include "tests/gtk/support/local_http_server.h"
#include "tests/gtk/support/main_window_test.h"
#include "ui/unit1.h"

#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <vector>

namespace {

using std::chrono::milliseconds;

TEST(SandboxProbe, TellsWhetherTheCommandMadeItsNamespacesAndWhyNot) {
    struct Case {
        const char* what;
        std::vector<std::string> command;
        bool canStart;
        std::string reason; // a part of it
    } cases[] = {
        // This machine's bubblewrap makes user namespaces: the lookup tests
        // load real pages in the sandbox.
        {"bubblewrap here", forms::DefaultSandboxProbeCommand(), true, ""},
        {"bubblewrap refused",
         {"/bin/sh", "-c",
          "echo 'bwrap: No permissions to create new namespace' >&2;"
          " echo 'bwrap: setting up uid map: Permission denied' >&2; exit 1"},
         false,
         "bwrap: setting up uid map: Permission denied"},
        {"no message", {"/bin/false"}, false, "/bin/false: "},
        {"killed", {"/bin/sh", "-c", "kill -9 $$"}, false, "/bin/sh: "},
        {"no such program", {"/nonexistent/bwrap"}, false, "/nonexistent/bwrap"},
        {"no command", {}, false, "no probe command"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const forms::SandboxProbeResult result = forms::ProbeSandbox(c.command);
        EXPECT_EQ(result.canStart, c.canStart) << result.reason;
        if (c.canStart) {
            EXPECT_EQ(result.reason, "");
        } else {
            EXPECT_NE(result.reason.find(c.reason), std::string::npos) << result.reason;
            EXPECT_EQ(result.reason.find('\n'), std::string::npos) << result.reason;
        }
    }
}

// The main window with the probe pointed at a command that fails as
// bubblewrap does where AppArmor refuses user namespaces, and every address
// of the engine sent to a local server, which would see any page asked for.
class NoSandbox : public testsupport::MainWindowTest {
  protected:
    static constexpr char kReason[] = "bwrap: setting up uid map: Permission denied";

    static void SetUpTestSuite() {
        ASSERT_FALSE(testsupport::StartGtkOnVirtualDisplay(testsupport::Session::Desktop).empty());
        server_ = new testsupport::LocalHttpServer;
        WebKitNetworkProxySettings* proxy =
            webkit_network_proxy_settings_new(server_->Base().c_str(), nullptr);
        webkit_website_data_manager_set_network_proxy_settings(
            webkit_web_context_get_website_data_manager(webkit_web_context_get_default()),
            WEBKIT_NETWORK_PROXY_MODE_CUSTOM, proxy);
        webkit_network_proxy_settings_free(proxy);
        forms::SetSandboxProbeCommand(
            {"/bin/sh", "-c", std::string("echo '") + kReason + "' >&2; exit 1"});
    }
    static void TearDownTestSuite() {
        forms::SetSandboxProbeCommand({});
        delete server_;
        server_ = nullptr;
    }

    ui::TForm1& form() { return *ui::Form1; }

    // The labels in the page area, by their texts.
    std::vector<std::string> PageAreaTexts() {
        std::vector<std::string> texts;
        GtkWidget* area = form().mzGecko.handle();
        GList* children = gtk_container_get_children(GTK_CONTAINER(area));
        for (GList* child = children; child; child = child->next) {
            if (GTK_IS_LABEL(child->data) && gtk_widget_get_visible(GTK_WIDGET(child->data))) {
                texts.emplace_back(gtk_label_get_text(GTK_LABEL(child->data)));
            }
        }
        g_list_free(children);
        return texts;
    }

    static testsupport::LocalHttpServer* server_;
};

testsupport::LocalHttpServer* NoSandbox::server_ = nullptr;

TEST_F(NoSandbox, ThePageAreaShowsTheNoticeNoPageLoadsAndTheWindowStillAnswers) {
    ui::TForm1& f = form();
    EXPECT_TRUE(PageAreaTexts().empty());

    // Two lookups: the notice, once, with the reason and both fixes.
    for (const wchar_t* text : {L"Haus", L"Baum"}) {
        f.Editbox1.SetText(text);
        gtk_button_clicked(GTK_BUTTON(f.Button1.handle()));
        testsupport::PumpGtkFor(milliseconds(300));
    }
    const std::vector<std::string> texts = PageAreaTexts();
    ASSERT_EQ(texts.size(), 1u);
    EXPECT_EQ(texts[0], forms::SandboxNotice(kReason));
    for (const char* part :
         {kReason, "/etc/apparmor.d/translator", "kernel.apparmor_restrict_unprivileged_userns"}) {
        EXPECT_NE(texts[0].find(part), std::string::npos) << part;
    }
    // No view, so no web process, and nothing asked for on the wire, not
    // even by Home.
    gtk_button_clicked(GTK_BUTTON(f.Button6.handle()));
    testsupport::PumpGtkFor(milliseconds(300));
    EXPECT_EQ(forms::ViewOf(f.mzGecko), nullptr);
    EXPECT_EQ(server_->RequestCount(), 0u);
    EXPECT_TRUE(boxes.empty());

    // The rest of the window answers as before: <<< says there is no earlier
    // page, the pair can be changed, the text typed.
    gtk_button_clicked(GTK_BUTTON(f.Button3.handle()));
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0].text, "There is no earlier page to go back to.");
    f.ComboBox1.SetItemIndex(2);
    EXPECT_EQ(f.ComboBox1.ItemIndex(), 2);
    f.Editbox1.SetText(L"Tisch");
    EXPECT_EQ(f.Editbox1.Text(), L"Tisch");
    EXPECT_EQ(PageAreaTexts().size(), 1u);
}

} // namespace
