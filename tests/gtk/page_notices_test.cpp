// The browser's own pages: which failed loads get one, and what each says.
#include "forms/gtk/page_notices.h"

#include <gtest/gtest.h>

#include <gio/gio.h>

#include <memory>
#include <optional>
#include <string>

namespace {

using forms::FailureOf;
using forms::LoadFailure;

// Deleter that hands a GError to g_error_free when its unique_ptr leaves scope, so each case's
// error is freed at the end of its loop pass.
struct ErrorFree {
    void operator()(GError* error) const { g_error_free(error); }
};

// Each row pairs an error's domain and code with the failure FailureOf must give; std::nullopt
// means no page is shown for that error, as for the first four rows.
TEST(PageNotices, EachEngineErrorMeansItsFailureAndCancelsShowNothing) {
    struct Case {
        const char* what;
        GQuark domain;
        int code;
        std::optional<LoadFailure> failure;
    };
    // g_quark_from_static_string returns the same quark for the same string, so these match the
    // engine's error domains registered under those names.
    const GQuark network = g_quark_from_static_string("WebKitNetworkError");
    const GQuark policy = g_quark_from_static_string("WebKitPolicyError");
    const GQuark plugin = g_quark_from_static_string("WebKitPluginError");
    // clang-format off
    const Case cases[] = {
        {"a new page asked for while loading",  network, 302, std::nullopt},
        {"a response taken over by a download", policy,  102, std::nullopt},
        {"a response handled outside the page", plugin,  204, std::nullopt},
        {"a cancelled connection",              G_IO_ERROR, G_IO_ERROR_CANCELLED, std::nullopt},
        {"connection refused",                  G_IO_ERROR, G_IO_ERROR_CONNECTION_REFUSED, LoadFailure::Refused},
        {"network unreachable",                 G_IO_ERROR, G_IO_ERROR_NETWORK_UNREACHABLE, LoadFailure::NoNetwork},
        {"host unreachable",                    G_IO_ERROR, G_IO_ERROR_HOST_UNREACHABLE, LoadFailure::NoNetwork},
        {"connection timed out",                G_IO_ERROR, G_IO_ERROR_TIMED_OUT, LoadFailure::NoAnswer},
        {"connection reset",                    G_IO_ERROR, G_IO_ERROR_CONNECTION_CLOSED, LoadFailure::Other},
        {"no such name",                        G_RESOLVER_ERROR, G_RESOLVER_ERROR_NOT_FOUND, LoadFailure::UnknownHost},
        {"name service out of reach",           G_RESOLVER_ERROR, G_RESOLVER_ERROR_TEMPORARY_FAILURE, LoadFailure::NoNetwork},
        {"certificate not trusted",             G_TLS_ERROR, G_TLS_ERROR_BAD_CERTIFICATE, LoadFailure::Untrusted},
        {"handshake failed",                    G_TLS_ERROR, G_TLS_ERROR_HANDSHAKE, LoadFailure::Other},
        {"another network error of the engine", network, 399, LoadFailure::Other},
        {"another policy error of the engine",  policy,  101, LoadFailure::Other},
    };
    // clang-format on
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The message is "x" in every case, so the outcome can depend only on domain and code.
        const std::unique_ptr<GError, ErrorFree> error(g_error_new_literal(c.domain, c.code, "x"));
        EXPECT_EQ(FailureOf(*error), c.failure);
    }
}

TEST(PageNotices, TheHostIsTheServerPartOfTheAddress) {
    struct Case {
        const char* address;
        const char* host;
    };
    // clang-format off
    const Case cases[] = {
        {"http://dict.example/?search=a", "dict.example"},
        {"http://127.0.0.1:8080",         "127.0.0.1:8080"},
        {"https://user:pw@host.example#x", "host.example"},
        {"http://h.example?q=a/b",        "h.example"},
        {"about:blank",                   "about:blank"},
        {"file:///tmp/x",                 "file:///tmp/x"},
    };
    // clang-format on
    for (const Case& c : cases) {
        EXPECT_EQ(forms::HostOf(c.address), c.host) << c.address;
    }
}

TEST(PageNotices, AFailurePageNamesTheAddressAndTheReasonAndSaysRefreshTriesAgain) {
    struct Case {
        LoadFailure failure;
        // Seconds show only in the NoAnswer reason, and 1 takes the singular second.
        int seconds;
        const char* reason;
    };
    // clang-format off
    const Case cases[] = {
        {LoadFailure::Refused,     30, "The server h.example:81 refused the connection."},
        {LoadFailure::UnknownHost, 30, "There is no server named h.example:81."},
        {LoadFailure::NoNetwork,   30, "The computer could not reach the network to find h.example:81."},
        {LoadFailure::NoAnswer,    30, "The server h.example:81 did not answer within 30 seconds."},
        {LoadFailure::NoAnswer,     1, "did not answer within 1 second."},
        {LoadFailure::Untrusted,   30, "its certificate is not trusted. The page was not loaded"},
        {LoadFailure::Other,       30, "The page could not be loaded: Engine &amp; text."},
    };
    // clang-format on
    const std::string address = "http://h.example:81/?q=<b>&x";
    // The address holds <, > and &, and the engine text holds &, so each must appear escaped; the
    // host in every reason, h.example:81, is the address's server part with its port.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.reason);
        const std::string page = forms::FailurePage(c.failure, address, "Engine & text", c.seconds);
        EXPECT_NE(page.find("<title>The page could not be loaded</title>"), std::string::npos);
        EXPECT_NE(page.find("http://h.example:81/?q=&lt;b&gt;&amp;x"), std::string::npos)
            << "the address, escaped";
        // No raw <b> may appear anywhere on the page, so the page's own markup must not use that
        // tag either, besides the address being escaped.
        EXPECT_EQ(page.find("<b>"), std::string::npos) << "the address as markup";
        EXPECT_NE(page.find(c.reason), std::string::npos) << page;
        EXPECT_NE(page.find("Press Refresh to try again."), std::string::npos);
    }
    // The page for a load stopped twice takes only the address, and it too ends by pointing to
    // Refresh.
    const std::string stopped = forms::StoppedPage(address);
    EXPECT_NE(stopped.find("<title>The page stopped</title>"), std::string::npos);
    EXPECT_NE(stopped.find("stopped twice"), std::string::npos);
    EXPECT_NE(stopped.find("Press Refresh to try again."), std::string::npos);
}

} // namespace
