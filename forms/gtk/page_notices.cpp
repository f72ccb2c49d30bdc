// The browser's own pages: a load that failed, a page whose web process stopped.
#include "forms/gtk/page_notices.h"

#include <gio/gio.h>

#include <cstring>

namespace forms {
namespace {

// The engine's error domains, by the names it registers them under (its quark
// functions live in the library, which is opened only for the first page).
constexpr char kNetworkErrors[] = "WebKitNetworkError";
constexpr char kPolicyErrors[] = "WebKitPolicyError";
constexpr char kPluginErrors[] = "WebKitPluginError";
// Their codes this file tells apart (WEBKIT_NETWORK_ERROR_CANCELLED,
// WEBKIT_POLICY_ERROR_FRAME_LOAD_INTERRUPTED_BY_POLICY_CHANGE,
// WEBKIT_PLUGIN_ERROR_WILL_HANDLE_LOAD).
constexpr int kCancelled = 302;
constexpr int kTurnedIntoDownload = 102;
constexpr int kHandledElsewhere = 204;

// Looks up the name registered for the error's domain quark and compares it with the given name. A
// quark with no registered string counts as outside the domain.
bool In(const GError& error, const char* domain) {
    const char* name = g_quark_to_string(error.domain);
    return name && std::strcmp(name, domain) == 0;
}

// Escapes the characters that could end an element or a double-quoted attribute, so that an
// address or engine text holding markup shows as text: "a<b" becomes "a&lt;b". Single quotes pass
// through unchanged, and Notice quotes every attribute with double quotes.
std::string Escaped(const std::string& text) {
    std::string out;
    for (const char c : text) {
        switch (c) {
        case '&':
            out += "&amp;";
            break;
        case '<':
            out += "&lt;";
            break;
        case '>':
            out += "&gt;";
            break;
        case '"':
            out += "&quot;";
            break;
        default:
            out += c;
        }
    }
    return out;
}

// One notice in the program's plain look: a heading, the address, what
// happened, what to do.
std::string Notice(const std::string& heading, const std::string& address,
                   const std::string& reason) {
    // The heading goes into both the title and the h1. Every part that comes from the caller
    // passes through Escaped, while the fixed markup and style are written as they are.
    return "<!DOCTYPE html><html><head><meta charset=\"utf-8\"><title>" + Escaped(heading) +
           "</title><style>"
           "body{font:10pt sans-serif;color:#202020;background:#fff;margin:16px;}"
           "h1{font-size:12pt;margin:0 0 8px;}"
           "#address{color:#505050;word-break:break-all;margin:0 0 12px;}"
           "</style></head><body><h1>" +
           Escaped(heading) + "</h1><p id=\"address\">" + Escaped(address) +
           "</p><p id=\"reason\">" + Escaped(reason) +
           "</p><p id=\"action\">Press Refresh to try again.</p></body></html>";
}

} // namespace

std::optional<LoadFailure> FailureOf(const GError& error) {
    // Cancellations are tested first, before any other classification, so they yield nothing and
    // no failure page is shown for them. They are matched either by engine domain name and code or
    // by GIO's own cancelled error.
    if ((In(error, kNetworkErrors) && error.code == kCancelled) ||
        (In(error, kPolicyErrors) && error.code == kTurnedIntoDownload) ||
        (In(error, kPluginErrors) && error.code == kHandledElsewhere) ||
        g_error_matches(&error, G_IO_ERROR, G_IO_ERROR_CANCELLED)) {
        return std::nullopt;
    }
    // GIO's domain quarks can be compared directly. Any I/O code not listed here becomes Other.
    if (error.domain == G_IO_ERROR) {
        switch (error.code) {
        case G_IO_ERROR_CONNECTION_REFUSED:
            return LoadFailure::Refused;
        case G_IO_ERROR_NETWORK_UNREACHABLE:
        case G_IO_ERROR_HOST_UNREACHABLE:
            return LoadFailure::NoNetwork;
        case G_IO_ERROR_TIMED_OUT:
            return LoadFailure::NoAnswer;
        default:
            return LoadFailure::Other;
        }
    }
    if (error.domain == G_RESOLVER_ERROR) {
        // The name service itself out of reach is what a computer without a
        // network sees.
        return error.code == G_RESOLVER_ERROR_TEMPORARY_FAILURE ? LoadFailure::NoNetwork
                                                                : LoadFailure::UnknownHost;
    }
    // Only a bad certificate counts as Untrusted. Every other TLS error falls through to Other,
    // which shows the engine's text.
    if (g_error_matches(&error, G_TLS_ERROR, G_TLS_ERROR_BAD_CERTIFICATE)) {
        return LoadFailure::Untrusted;
    }
    return LoadFailure::Other;
}

std::string HostOf(const std::string& address) {
    const std::size_t scheme = address.find("://");
    if (scheme == std::string::npos) {
        return address;
    }
    const std::size_t begin = scheme + 3;
    std::size_t end = address.find_first_of("/?#", begin);
    if (end == std::string::npos) {
        end = address.size();
    }
    std::string authority = address.substr(begin, end - begin);
    const std::size_t user = authority.rfind('@');
    if (user != std::string::npos) {
        authority.erase(0, user + 1);
    }
    return authority.empty() ? address : authority;
}

std::string FailurePage(LoadFailure failure, const std::string& address, const std::string& detail,
                        int waitedSeconds) {
    const std::string host = HostOf(address);
    std::string reason;
    switch (failure) {
    case LoadFailure::Refused:
        reason = "The server " + host +
                 " refused the connection. It may be down for the moment, or it does not take "
                 "connections at this address.";
        break;
    case LoadFailure::UnknownHost:
        reason = "There is no server named " + host +
                 ". Check the address, and that the computer is connected to the internet.";
        break;
    case LoadFailure::NoNetwork:
        reason = "The computer could not reach the network to find " + host +
                 ". Check that it is connected to the internet.";
        break;
    case LoadFailure::NoAnswer:
        // A waitedSeconds of 1 gives "within 1 second."; any other value, including 0, takes the
        // plural form.
        reason = "The server " + host + " did not answer within " + std::to_string(waitedSeconds) +
                 (waitedSeconds == 1 ? " second." : " seconds.");
        break;
    case LoadFailure::Untrusted:
        reason = "The server " + host +
                 " could not prove that it is the site it claims to be: its certificate is not "
                 "trusted. The page was not loaded, so that nobody between you and the server "
                 "can read or change what you see and send.";
        break;
    case LoadFailure::Other:
        // The detail gets a full stop only if it lacks one, so "Bad request" ends as "Bad
        // request.". An empty detail reads "unknown error", with no stop added.
        reason = "The page could not be loaded: " + (detail.empty() ? "unknown error" : detail) +
                 (detail.empty() || detail.back() == '.' ? "" : ".");
        break;
    }
    // The heading is the same for every failure; only the reason changes.
    return Notice("The page could not be loaded", address, reason);
}

// Uses the same Notice layout as failed loads, so this page also ends with the Refresh hint.
std::string StoppedPage(const std::string& address) {
    return Notice("The page stopped", address,
                  "The part of the program that shows pages stopped twice in a short time while "
                  "showing this page.");
}

} // namespace forms
