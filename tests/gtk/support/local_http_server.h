// A small HTTP/1.1 server of the tests' own on 127.0.0.1 that serves pages by path and records
// every request-target as it came over the wire.
#pragma once

#include <chrono>
#include <condition_variable>
#include <cstddef>
#include <functional>
#include <map>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <vector>

namespace testsupport {

// A page the server answers with.
struct HttpPage {
    std::string body;
    std::string contentType = "text/html; charset=utf-8";
    int status = 200;
};

// The server listens on a port the system picks and answers on a thread of
// its own, over persistent connections and any number of them at once. A
// request's path (its target without the query) chooses the page; a path
// without a page gets a small page that names the target. Every request's
// target is kept exactly as received, query and escapes included, in the
// order the requests came. Request heads of up to 8 MiB are read whole (a
// query of a megabyte fits); a longer head gets 431 and is recorded cut.
class LocalHttpServer {
  public:
    // Starts serving on a port the system picks; Port() is 0 when no socket
    // could be had.
    LocalHttpServer();
    // Starts serving on this port (one that served before, for a server that
    // comes back); Port() is 0 when it cannot be had.
    explicit LocalHttpServer(unsigned short port);
    ~LocalHttpServer();
    LocalHttpServer(const LocalHttpServer&) = delete;
    LocalHttpServer& operator=(const LocalHttpServer&) = delete;

    unsigned short Port() const { return port_; }
    // "http://127.0.0.1:<port>", without a trailing slash.
    std::string Base() const;

    // Serves the page at the path ("/dict", no query); may be called while
    // serving, later requests get the new page.
    void SetPage(const std::string& path, HttpPage page);
    // Further header lines the page at the path is sent with, each ending in
    // "\r\n" ("Content-Disposition: attachment\r\n").
    void SetHeaders(const std::string& path, std::string headers);

    // The targets of all requests so far, oldest first.
    std::vector<std::string> RequestTargets() const;
    std::size_t RequestCount() const;
    // How many requests had exactly this target.
    std::size_t CountOf(const std::string& target) const;

    // Waits until at least n requests have come or the bound has passed;
    // the n-th target (counted from 1) or nothing. While waiting, idle runs
    // again and again when given (a GUI test runs its main loop there, so
    // that the requesting side gets on); otherwise the caller just blocks.
    std::optional<std::string> WaitForRequest(std::size_t n, std::chrono::milliseconds bound,
                                              const std::function<void()>& idle = {}) const;
    // Waits until the target has been requested the given number of times;
    // false when the bound passed first. idle as above.
    bool WaitForTarget(const std::string& target, std::size_t times,
                       std::chrono::milliseconds bound,
                       const std::function<void()>& idle = {}) const;

  private:
    struct Connection;
    void Serve();
    bool ReadFrom(Connection& connection);
    void Answer(int fd, const std::string& method, const std::string& target);
    bool WaitFor(const std::function<bool()>& done, std::chrono::milliseconds bound,
                 const std::function<void()>& idle) const;

    int listener_ = -1;
    int wakeRead_ = -1;
    int wakeWrite_ = -1;
    unsigned short port_ = 0;
    mutable std::mutex mutex_;
    mutable std::condition_variable arrived_;
    std::vector<std::string> targets_;
    std::map<std::string, HttpPage> pages_;
    std::map<std::string, std::string> headers_;
    std::thread thread_;
};

// Pages for the tests, as complete HTML documents in UTF-8.
namespace pages {

// A page with a title and the body's HTML.
std::string Document(const std::string& title, const std::string& body);
// A page with a form that sends one text field by GET to the action when
// Enter is pressed in it. The field fills the top of the page and has the
// focus once loaded.
std::string Form(const std::string& action, const std::string& fieldName);
// A page whose top is one big link to the address with target=_blank.
std::string BlankTargetLink(const std::string& address);
// A page whose top is one big button that calls window.open with the address.
std::string WindowOpenButton(const std::string& address);

} // namespace pages

} // namespace testsupport
