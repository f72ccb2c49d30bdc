// A small HTTP/1.1 server of the tests' own on 127.0.0.1.
#include "tests/gtk/support/local_http_server.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cstdlib>

namespace testsupport {
namespace {

constexpr std::size_t kMaxHead = 8 * 1024 * 1024;

// Lowers each byte on its own, cast through unsigned char so that bytes above 127 never reach
// tolower as negative values; the length never changes, so an index found in the lowered text fits
// the original.
std::string Lower(std::string text) {
    std::transform(text.begin(), text.end(), text.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return text;
}

// The value of a header in a request head, or empty.
std::string HeaderValue(const std::string& head, const std::string& name) {
    // Matches the name without regard to case by searching a lowered copy, then cuts the value
    // from the original head at the same index. The key starts with "\r\n", so the request line
    // never matches and only whole names at a line's start do ("Content-Length:" but not
    // "X-Content-Length:").
    const std::string lowerHead = Lower(head);
    const std::string key = "\r\n" + Lower(name) + ":";
    const std::size_t at = lowerHead.find(key);
    if (at == std::string::npos) {
        return {};
    }
    std::size_t begin = at + key.size();
    const std::size_t end = head.find("\r\n", begin);
    // Only leading spaces and tabs are skipped; trailing ones stay in the value.
    while (begin < end && (head[begin] == ' ' || head[begin] == '\t')) {
        ++begin;
    }
    return head.substr(begin, end - begin);
}

// Escapes the four characters that matter in text and double-quoted attributes; every other
// character, the single quote included, passes through.
std::string HtmlEscaped(const std::string& text) {
    std::string out;
    for (char c : text) {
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

// Reason phrase for the status line; any status but these three gets "Status".
const char* Reason(int status) {
    switch (status) {
    case 200:
        return "OK";
    case 404:
        return "Not Found";
    case 431:
        return "Request Header Fields Too Large";
    default:
        return "Status";
    }
}

// Loops because send may take only part of the data. MSG_NOSIGNAL makes a peer that has gone away
// give an error instead of SIGPIPE; on an error or zero the rest is dropped without report.
void SendAll(int fd, const std::string& data) {
    std::size_t sent = 0;
    while (sent < data.size()) {
        const ssize_t n = send(fd, data.data() + sent, data.size() - sent, MSG_NOSIGNAL);
        if (n <= 0) {
            return;
        }
        sent += static_cast<std::size_t>(n);
    }
}

} // namespace

// One accepted socket and the bytes received on it that no complete request has consumed yet.
struct LocalHttpServer::Connection {
    int fd = -1;
    std::string buffer;
};

LocalHttpServer::LocalHttpServer() : LocalHttpServer(0) {}

// Port 0 asks the system for a free port, and getsockname then reads back the one bound. On any
// failure it returns early with port_ still 0 and no thread, and the destructor closes whatever
// descriptors were opened.
LocalHttpServer::LocalHttpServer(unsigned short port) {
    // Serve polls the read end; a byte written by the destructor wakes it to stop.
    int wake[2];
    if (pipe(wake) != 0) {
        return;
    }
    wakeRead_ = wake[0];
    wakeWrite_ = wake[1];
    listener_ = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (listener_ < 0) {
        return;
    }
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    address.sin_port = htons(port);
    socklen_t length = sizeof address;
    // SO_REUSEADDR lets a server that comes back bind a port that an earlier one used while its
    // old connections linger.
    const int reuse = 1;
    if (setsockopt(listener_, SOL_SOCKET, SO_REUSEADDR, &reuse, sizeof reuse) != 0 ||
        bind(listener_, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0 ||
        listen(listener_, 64) != 0 ||
        getsockname(listener_, reinterpret_cast<sockaddr*>(&address), &length) != 0) {
        return;
    }
    port_ = ntohs(address.sin_port);
    // Started last, once the descriptors Serve polls are set.
    thread_ = std::thread([this] { Serve(); });
}

LocalHttpServer::~LocalHttpServer() {
    // Joinable only when the constructor got through; the byte makes poll return with fds[0]
    // ready, so Serve leaves its loop.
    if (thread_.joinable()) {
        const char stop = 1;
        (void)!write(wakeWrite_, &stop, 1);
        thread_.join();
    }
    // Closed after the join, so Serve never polls a closed descriptor.
    for (int fd : {listener_, wakeRead_, wakeWrite_}) {
        if (fd >= 0) {
            close(fd);
        }
    }
}

std::string LocalHttpServer::Base() const {
    return "http://127.0.0.1:" + std::to_string(port_);
}

void LocalHttpServer::SetPage(const std::string& path, HttpPage page) {
    std::lock_guard<std::mutex> lock(mutex_);
    pages_[path] = std::move(page);
}

void LocalHttpServer::SetHeaders(const std::string& path, std::string headers) {
    std::lock_guard<std::mutex> lock(mutex_);
    headers_[path] = std::move(headers);
}

std::vector<std::string> LocalHttpServer::RequestTargets() const {
    std::lock_guard<std::mutex> lock(mutex_);
    return targets_;
}

std::size_t LocalHttpServer::RequestCount() const {
    std::lock_guard<std::mutex> lock(mutex_);
    return targets_.size();
}

std::size_t LocalHttpServer::CountOf(const std::string& target) const {
    std::lock_guard<std::mutex> lock(mutex_);
    return static_cast<std::size_t>(std::count(targets_.begin(), targets_.end(), target));
}

std::optional<std::string>
LocalHttpServer::WaitForRequest(std::size_t n, std::chrono::milliseconds bound,
                                const std::function<void()>& idle) const {
    // n counts from 1, so 0 never succeeds.
    if (n == 0 || !WaitFor([&] { return targets_.size() >= n; }, bound, idle)) {
        return std::nullopt;
    }
    std::lock_guard<std::mutex> lock(mutex_);
    // targets_ only grows, so index n - 1 is still there after the lock was let go and taken
    // again.
    return targets_[n - 1];
}

bool LocalHttpServer::WaitForTarget(const std::string& target, std::size_t times,
                                    std::chrono::milliseconds bound,
                                    const std::function<void()>& idle) const {
    return WaitFor(
        [&] {
            return static_cast<std::size_t>(std::count(targets_.begin(), targets_.end(), target)) >=
                   times;
        },
        bound, idle);
}

// done is called with the mutex held.
bool LocalHttpServer::WaitFor(const std::function<bool()>& done, std::chrono::milliseconds bound,
                              const std::function<void()>& idle) const {
    // The deadline is fixed once, so time spent in idle counts against the bound.
    const auto deadline = std::chrono::steady_clock::now() + bound;
    std::unique_lock<std::mutex> lock(mutex_);
    while (!done()) {
        if (std::chrono::steady_clock::now() >= deadline) {
            return false;
        }
        // With idle, the lock is let go around each call so that Serve can record targets
        // meanwhile. Without it, notify_all in ReadFrom or the deadline wakes the wait, and a
        // spurious wakeup just loops.
        if (idle) {
            lock.unlock();
            idle();
            lock.lock();
        } else {
            arrived_.wait_until(lock, deadline);
        }
    }
    return true;
}

void LocalHttpServer::Serve() {
    std::vector<Connection> connections;
    for (;;) {
        // Index 0 is the wake pipe, 1 the listener and k + 2 the k-th connection; the list is
        // rebuilt each round because connections come and go.
        std::vector<pollfd> fds = {{wakeRead_, POLLIN, 0}, {listener_, POLLIN, 0}};
        for (const Connection& c : connections) {
            fds.push_back({c.fd, POLLIN, 0});
        }
        // A failing poll, such as one cut short by a signal, is retried.
        if (poll(fds.data(), fds.size(), -1) < 0) {
            continue;
        }
        if (fds[0].revents != 0) {
            break;
        }
        std::vector<Connection> kept;
        // Only connections with events are read; one that ReadFrom wants closed is closed and left
        // out of kept.
        for (std::size_t k = 0; k < connections.size(); ++k) {
            if (fds[k + 2].revents != 0 && !ReadFrom(connections[k])) {
                close(connections[k].fd);
            } else {
                kept.push_back(std::move(connections[k]));
            }
        }
        connections = std::move(kept);
        // Accepted after the connections are handled, so the new one has no slot in this round's
        // fds and is first polled next round.
        if (fds[1].revents & POLLIN) {
            const int fd = accept4(listener_, nullptr, nullptr, SOCK_CLOEXEC);
            if (fd >= 0) {
                connections.push_back(Connection{fd, {}});
            }
        }
    }
    for (const Connection& c : connections) {
        close(c.fd);
    }
}

// Reads what has come and answers every complete request in it; false when
// the connection is to be closed.
bool LocalHttpServer::ReadFrom(Connection& connection) {
    // A head may span many reads; each one appends up to 64 KiB to the buffer.
    char chunk[64 * 1024];
    const ssize_t n = recv(connection.fd, chunk, sizeof chunk, 0);
    if (n <= 0) {
        return false;
    }
    connection.buffer.append(chunk, static_cast<std::size_t>(n));
    // Answers every complete request in the buffer, pipelined ones included; returns true when the
    // rest is incomplete and more must come.
    for (;;) {
        std::string& buffer = connection.buffer;
        const std::size_t headEnd = buffer.find("\r\n\r\n");
        if (headEnd == std::string::npos) {
            // Gives up only once a buffer with no end of head grows past kMaxHead.
            if (buffer.size() <= kMaxHead) {
                return true;
            }
            // The target as far as it came, cut at the bound.
            const std::size_t targetStart = buffer.find(' ') + 1;
            const std::size_t targetEnd = std::min(buffer.find(' ', targetStart), kMaxHead);
            {
                std::lock_guard<std::mutex> lock(mutex_);
                targets_.push_back(buffer.substr(targetStart, targetEnd - targetStart));
            }
            arrived_.notify_all();
            SendAll(connection.fd,
                    "HTTP/1.1 431 Request Header Fields Too Large\r\nContent-Length: 0\r\n"
                    "Connection: close\r\n\r\n");
            return false;
        }
        // Keeps the "\r\n" that ends the last header line, so HeaderValue finds each line's end.
        const std::string head = buffer.substr(0, headEnd + 2);
        // A missing Content-Length gives an empty string, which atoll reads as 0: no body.
        const std::size_t bodyLength =
            static_cast<std::size_t>(std::atoll(HeaderValue(head, "Content-Length").c_str()));
        // Example: a head end at 100 with Content-Length 5 needs 109 bytes, the 104 of the head
        // and its blank line plus 5.
        if (buffer.size() < headEnd + 4 + bodyLength) {
            return true;
        }
        const std::size_t methodEnd = head.find(' ');
        const std::size_t targetEnd = head.find(' ', methodEnd + 1);
        const std::size_t lineEnd = head.find("\r\n");
        // A request line without a method, target and version separated by spaces closes the
        // connection with no answer.
        if (methodEnd == std::string::npos || targetEnd == std::string::npos ||
            targetEnd > lineEnd) {
            return false;
        }
        const std::string method = head.substr(0, methodEnd);
        const std::string target = head.substr(methodEnd + 1, targetEnd - methodEnd - 1);
        const bool closeAfter = Lower(HeaderValue(head, "Connection")) == "close";
        // Consumed before answering, so the next turn of the loop finds the next pipelined request
        // at the buffer's start.
        buffer.erase(0, headEnd + 4 + bodyLength);
        {
            // Recorded and waiters woken before the answer is sent, so a test that has seen the
            // response also finds the target.
            std::lock_guard<std::mutex> lock(mutex_);
            targets_.push_back(target);
        }
        arrived_.notify_all();
        Answer(connection.fd, method, target);
        if (closeAfter) {
            return false;
        }
    }
}

void LocalHttpServer::Answer(int fd, const std::string& method, const std::string& target) {
    // The query is dropped for lookup: "/dict?q=a" looks up "/dict", while the full target is what
    // was recorded.
    const std::string path = target.substr(0, target.find('?'));
    HttpPage page;
    std::string headers;
    {
        // Page and headers are copied under the lock, so a SetPage from the test's thread cannot
        // change them while the response is built.
        std::lock_guard<std::mutex> lock(mutex_);
        const auto extra = headers_.find(path);
        if (extra != headers_.end()) {
            headers = extra->second;
        }
        const auto found = pages_.find(path);
        if (found != pages_.end()) {
            page = found->second;
        } else {
            // The target comes off the wire, so the fallback page names it escaped.
            page.body = pages::Document(HtmlEscaped(target), "<p>" + HtmlEscaped(target) + "</p>");
        }
    }
    // no-store: every load, reload and step through the history that
    // fetches the page shows up here.
    std::string response = "HTTP/1.1 " + std::to_string(page.status) + " " + Reason(page.status) +
                           "\r\nContent-Type: " + page.contentType +
                           "\r\nContent-Length: " + std::to_string(page.body.size()) +
                           "\r\nCache-Control: no-store\r\n" + headers + "\r\n";
    // A HEAD answer keeps the Content-Length the body would have but sends no body.
    if (method != "HEAD") {
        response += page.body;
    }
    SendAll(fd, response);
}

namespace pages {

// Title and body go in as given; the caller escapes what needs it.
std::string Document(const std::string& title, const std::string& body) {
    return "<!DOCTYPE html><html><head><meta charset=\"utf-8\"><title>" + title +
           "</title><style>body{margin:0;font:16px sans-serif}"
           ".top{display:block;box-sizing:border-box;width:100%;height:60px;margin:0}"
           "</style></head><body>" +
           body + "</body></html>";
}

std::string Form(const std::string& action, const std::string& fieldName) {
    return Document("Form", "<form action=\"" + action +
                                "\" method=\"get\"><input class=\"top\" name=\"" + fieldName +
                                "\" autofocus></form>");
}

std::string BlankTargetLink(const std::string& address) {
    return Document("Link", "<a class=\"top\" href=\"" + address +
                                "\" target=\"_blank\">Open in a new window</a>");
}

std::string WindowOpenButton(const std::string& address) {
    return Document("Button", "<button class=\"top\" onclick=\"window.open('" + address +
                                  "')\">Open in a new window</button>");
}

} // namespace pages

} // namespace testsupport
