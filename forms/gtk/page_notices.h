// The browser's own pages: a load that failed, a page whose web process stopped.
#pragma once

#include <glib.h>

#include <optional>
#include <string>

namespace forms {

// Why a load failed, in the words a user needs.
enum class LoadFailure {
    Refused,     // the server's computer turned the connection away
    UnknownHost, // no such server name
    NoNetwork,   // this computer reaches no network (nor its name service)
    NoAnswer,    // connected, or trying to, and nothing came back in time
    Untrusted,   // the server's certificate is not trusted
    Other,       // anything else, told in the engine's words
};

// What a failed load's error means to the user; nothing for a load that was
// only cancelled (a new page asked for while it ran, or a download taking
// the response over), which shows no page of its own.
std::optional<LoadFailure> FailureOf(const GError& error);

// The server part of an address ("host" or "host:port"); the address itself
// when it has none.
std::string HostOf(const std::string& address);

// The page shown for a failed load of the address: what failed, the address
// and the reason in plain words, and that Refresh tries again. detail is the
// engine's text, shown for LoadFailure::Other; waitedSeconds is how long the
// load had before it was given up (LoadFailure::NoAnswer).
std::string FailurePage(LoadFailure failure, const std::string& address, const std::string& detail,
                        int waitedSeconds);

// The page shown when the page at the address stopped twice in a short time.
std::string StoppedPage(const std::string& address);

} // namespace forms
