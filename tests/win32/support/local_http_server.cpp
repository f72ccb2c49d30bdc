/*
 * A one-thread HTTP server on the loopback address. The constructor binds a system-chosen port and
 * starts Serve. Serve polls the listener every 50 ms, so the stop flag is seen soon after it is
 * set, and handles one client at a time through Answer. Answer reads the request head, records the
 * request-target under the mutex that requests() and received() also take, and replies with a
 * fixed page. The destructor sets the flag, joins the thread, and only then closes the listener.
 */
#include "tests/win32/support/local_http_server.h"

#include <ws2tcpip.h>

#include <algorithm>
#include <stdexcept>

namespace testsupport {
namespace {

// Request heads larger than this are cut off (addresses of a megabyte and
// more are still recorded whole).
constexpr std::size_t kMaxHead = 8 * 1024 * 1024;

constexpr char kPage[] = "<!DOCTYPE html><html><head><title>Test page</title></head>"
                         "<body><p>Test page</p></body></html>";

} // namespace

LocalHttpServer::LocalHttpServer() {
    WSADATA data;
    if (WSAStartup(MAKEWORD(2, 2), &data) != 0) {
        throw std::runtime_error("WSAStartup failed");
    }
    listener_ = socket(AF_INET, SOCK_STREAM, IPPROTO_TCP);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    // Port 0 lets the system pick a free port, which getsockname reads back below.
    address.sin_port = 0;
    int length = sizeof address;
    // A constructor that throws gets no destructor call, so any failure here closes the socket and
    // balances WSAStartup itself.
    if (listener_ == INVALID_SOCKET ||
        bind(listener_, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0 ||
        listen(listener_, SOMAXCONN) != 0 ||
        getsockname(listener_, reinterpret_cast<sockaddr*>(&address), &length) != 0) {
        if (listener_ != INVALID_SOCKET) {
            closesocket(listener_);
        }
        WSACleanup();
        throw std::runtime_error("cannot listen on 127.0.0.1");
    }
    port_ = ntohs(address.sin_port);
    thread_ = std::thread([this] { Serve(); });
}

LocalHttpServer::~LocalHttpServer() {
    // Serve sees the flag within one 50 ms select timeout, so the join returns and the listener is
    // closed only after the thread stops using it.
    stop_ = true;
    thread_.join();
    closesocket(listener_);
    WSACleanup();
}

std::wstring LocalHttpServer::base() const {
    return L"http://127.0.0.1:" + std::to_wstring(port_);
}

std::vector<std::string> LocalHttpServer::requests() const {
    std::lock_guard<std::mutex> lock(mutex_);
    return requests_;
}

bool LocalHttpServer::received(const std::string& target) const {
    std::lock_guard<std::mutex> lock(mutex_);
    return std::find(requests_.begin(), requests_.end(), target) != requests_.end();
}

void LocalHttpServer::Serve() {
    while (!stop_) {
        // Look for the stop flag every 50 ms.
        fd_set ready;
        FD_ZERO(&ready);
        FD_SET(listener_, &ready);
        timeval wait{0, 50 * 1000};
        // On a timeout or error the loop goes back to check the stop flag.
        if (select(0, &ready, nullptr, nullptr, &wait) <= 0) {
            continue;
        }
        const SOCKET client = accept(listener_, nullptr, nullptr);
        if (client != INVALID_SOCKET) {
            Answer(client);
            closesocket(client);
        }
    }
}

void LocalHttpServer::Answer(SOCKET client) {
    DWORD timeoutMs = 5000;
    // With a 5 second receive timeout, a client that sends nothing makes recv fail, which ends the
    // read loop.
    setsockopt(client, SOL_SOCKET, SO_RCVTIMEO, reinterpret_cast<const char*>(&timeoutMs),
               sizeof timeoutMs);
    std::string head;
    char buffer[16384];
    // Reading stops at the blank line ending the head, at kMaxHead bytes, or when stopping.
    while (head.find("\r\n\r\n") == std::string::npos && head.size() < kMaxHead && !stop_) {
        const int got = recv(client, buffer, sizeof buffer, 0);
        if (got <= 0) {
            break;
        }
        head.append(buffer, static_cast<std::size_t>(got));
    }
    // Request line: METHOD SP request-target SP HTTP-version.
    const auto lineEnd = head.find("\r\n");
    // A head without a complete first line is dropped unrecorded and unanswered.
    if (lineEnd == std::string::npos) {
        return;
    }
    const std::string line = head.substr(0, lineEnd);
    // For "GET /a?b=1 HTTP/1.1" the first space is at 3 and the last at 10, giving substr(4, 6) =
    // "/a?b=1".
    const auto first = line.find(' ');
    const auto last = line.rfind(' ');
    // A line with fewer than two spaces has no target between them and is ignored.
    if (first == std::string::npos || last <= first) {
        return;
    }
    {
        std::lock_guard<std::mutex> lock(mutex_);
        requests_.push_back(line.substr(first + 1, last - first - 1));
    }
    const std::string body = kPage;
    const std::string response = "HTTP/1.1 200 OK\r\n"
                                 "Content-Type: text/html; charset=utf-8\r\n"
                                 "Cache-Control: no-store\r\n"
                                 "Connection: close\r\n"
                                 "Content-Length: " +
                                 std::to_string(body.size()) + "\r\n\r\n" + body;
    send(client, response.data(), static_cast<int>(response.size()), 0);
    // Shutting down the sending side marks the end of the response; Serve then closes the socket.
    shutdown(client, SD_SEND);
}

} // namespace testsupport
