// The tests' local HTTP server, driven with raw requests over sockets: what it records and answers.
#include "tests/gtk/support/local_http_server.h"

#include <gtest/gtest.h>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <chrono>
#include <string>
#include <vector>

namespace {

using std::chrono::milliseconds;
using testsupport::LocalHttpServer;

// Each read and each expected-to-succeed wait is bounded by this, so that a server that never
// answers fails the test instead of hanging it.
constexpr milliseconds kWait{5000};

// A client connection to the server; closed when it goes.
class Client {
  public:
    // The constructor never throws: if socket or connect fails, connected_ stays false, and tests
    // check connected() before relying on the link.
    explicit Client(unsigned short port) : fd_(socket(AF_INET, SOCK_STREAM, 0)) {
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        address.sin_port = htons(port);
        connected_ =
            fd_ >= 0 && connect(fd_, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0;
    }
    ~Client() {
        if (fd_ >= 0) {
            close(fd_);
        }
    }
    Client(const Client&) = delete;
    Client& operator=(const Client&) = delete;

    bool connected() const { return connected_; }
    // send may write only part of the data, so the loop resumes after the bytes already sent; on
    // an error it stops silently, and MSG_NOSIGNAL makes a closed peer return an error instead of
    // raising SIGPIPE.
    void Send(const std::string& data) {
        std::size_t sent = 0;
        while (sent < data.size()) {
            const ssize_t n = send(fd_, data.data() + sent, data.size() - sent, MSG_NOSIGNAL);
            if (n <= 0) {
                return;
            }
            sent += static_cast<std::size_t>(n);
        }
    }
    // Reads until `count` responses have come whole, the connection closes or
    // the bound passes; all that came.
    std::string ReadResponses(std::size_t count) {
        std::string in;
        const auto deadline = std::chrono::steady_clock::now() + kWait;
        // Polling in 100 ms slices lets the deadline be checked even when nothing arrives; recv
        // returning 0 means the server closed, which ends the read early.
        while (Complete(in) < count && std::chrono::steady_clock::now() < deadline) {
            pollfd p{fd_, POLLIN, 0};
            char chunk[65536];
            if (poll(&p, 1, 100) <= 0) {
                continue;
            }
            const ssize_t n = recv(fd_, chunk, sizeof chunk, 0);
            if (n <= 0) {
                break;
            }
            in.append(chunk, static_cast<std::size_t>(n));
        }
        return in;
    }

  private:
    // How many whole responses (head and Content-Length body) the text holds.
    static std::size_t Complete(const std::string& text) {
        // Walks the text one response at a time, and a partial response at the end is not counted.
        // For example, "HTTP/1.1 200 OK\r\nContent-Length: 5\r\n\r\nhello" has headEnd 34, needs
        // 34 + 4 + 5 = 43 bytes, and counts 1.
        std::size_t count = 0, at = 0;
        for (;;) {
            const std::size_t headEnd = text.find("\r\n\r\n", at);
            if (headEnd == std::string::npos) {
                return count;
            }
            // The header counts only if it starts before this head's end; otherwise the body is
            // taken as empty. 16 is the length of "Content-Length: ", so stoul reads the digits
            // after it.
            const std::size_t length = text.find("Content-Length: ", at);
            const std::size_t body =
                length < headEnd ? std::stoul(text.substr(length + 16)) : std::size_t{0};
            if (text.size() < headEnd + 4 + body) {
                return count;
            }
            ++count;
            at = headEnd + 4 + body;
        }
    }

    // This is -1 when socket failed; the destructor closes only a valid descriptor.
    int fd_;
    bool connected_ = false;
};

std::string Get(const std::string& target) {
    return "GET " + target + " HTTP/1.1\r\nHost: 127.0.0.1\r\n\r\n";
}

TEST(LocalHttpServer, RecordsEveryTargetRawInTheOrderTheyCame) {
    LocalHttpServer server;
    ASSERT_NE(server.Port(), 0);
    // clang-format off
    const std::vector<std::string> targets = {
        "/dict/?search=Haus&lang=en",
        "/?search=a%20b%20%20c",
        "/?search=a&b",
        "/?search=H%C3%A4user",
        "/?search=%E8%AF%8D%E5%85%B8",
        "/?search=100%",
        "/?search=" + std::string(1024 * 1024, 'x'),
    };
    // clang-format on
    // All on one connection, two of them pipelined, one with a body.
    Client client(server.Port());
    ASSERT_TRUE(client.connected());
    // Two requests in one send are pipelined. The POST's 5-byte body must be skipped by the server
    // for the following GETs to be read as requests.
    client.Send(Get(targets[0]) + Get(targets[1]));
    client.Send("POST " + targets[2] + " HTTP/1.1\r\nContent-Length: 5\r\n\r\nq=abc");
    for (std::size_t i = 3; i < targets.size(); ++i) {
        client.Send(Get(targets[i]));
    }
    const std::string responses = client.ReadResponses(targets.size());
    std::size_t statusLines = 0;
    // Searching from at + 1 moves past each match, so every status line is counted once.
    for (std::size_t at = responses.find("HTTP/1.1 200 OK"); at != std::string::npos;
         at = responses.find("HTTP/1.1 200 OK", at + 1)) {
        ++statusLines;
    }
    EXPECT_EQ(statusLines, targets.size());
    // Targets are compared as sent, undecoded, in arrival order, with the POST's target among
    // them.
    EXPECT_EQ(server.RequestTargets(), targets);
    EXPECT_EQ(server.CountOf("/?search=a&b"), 1u);
}

TEST(LocalHttpServer, ServesPagesByPathAndNamesOtherTargets) {
    LocalHttpServer server;
    server.SetPage("/form", {"<p>the form</p>"});
    server.SetPage("/gone", {"missing", "text/plain", 404});
    struct Case {
        const char* what;
        std::string target;
        std::string status;
        std::string bodyHas;
    };
    // clang-format off
    const std::vector<Case> cases = {
        {"page by path",               "/form",           "200 OK",        "<p>the form</p>"},
        {"query does not choose",      "/form?x=1",       "200 OK",        "<p>the form</p>"},
        {"a status of the page's own", "/gone",           "404 Not Found", "missing"},
        {"no page: the target named",  "/other?q=a&b<c",  "200 OK",        "/other?q=a&amp;b&lt;c"},
    };
    // clang-format on
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Client client(server.Port());
        client.Send(Get(c.target));
        const std::string response = client.ReadResponses(1);
        // rfind with position 0 tests whether the response starts with the expected status line.
        EXPECT_EQ(response.rfind("HTTP/1.1 " + c.status + "\r\n", 0), 0u) << response;
        EXPECT_NE(response.find(c.bodyHas), std::string::npos) << response;
        EXPECT_NE(response.find("Cache-Control: no-store"), std::string::npos);
    }
}

TEST(LocalHttpServer, WaitsForTheNthRequestWithinItsBound) {
    LocalHttpServer server;
    Client client(server.Port());
    client.Send(Get("/first") + Get("/second"));
    // The second request on the connection gives "/second"; the search for "/first" then finds it
    // already recorded.
    EXPECT_EQ(server.WaitForRequest(2, kWait), std::optional<std::string>("/second"));
    EXPECT_TRUE(server.WaitForTarget("/first", 1, kWait));

    // Not there: the wait ends at its bound, running idle meanwhile.
    int idled = 0;
    const auto start = std::chrono::steady_clock::now();
    // Both waits must fail, and each lasts its 200 ms bound, so together they take at least 400
    // ms; the idle callback runs during the wait.
    EXPECT_EQ(server.WaitForRequest(3, milliseconds(200), [&] { ++idled; }), std::nullopt);
    EXPECT_FALSE(server.WaitForTarget("/first", 2, milliseconds(200)));
    EXPECT_GE(std::chrono::steady_clock::now() - start, milliseconds(400));
    EXPECT_GT(idled, 0);

    // A request that comes while waiting ends the wait.
    Client later(server.Port());
    later.Send(Get("/third"));
    // The third request arrives on a new connection, opened after the failed waits.
    EXPECT_EQ(server.WaitForRequest(3, kWait), std::optional<std::string>("/third"));
}

TEST(LocalHttpServer, AHeadBeyondEightMebibytesIsRecordedCutAndServingGoesOn) {
    LocalHttpServer server;
    const std::string target = "/?q=" + std::string(9 * 1024 * 1024, 'y');
    {
        // The server answers 431 and closes while the rest still comes, so
        // the answer may be lost to the reset: only the record is checked.
        Client client(server.Port());
        client.Send(Get(target));
        // Only that a request was recorded is waited for, since the response may be lost.
        ASSERT_TRUE(server.WaitForRequest(1, kWait));
    }
    const std::string recorded = server.RequestTargets()[0];
    // The record holds a cut prefix of the target: shorter than the target, yet longer than 8 MiB
    // minus the room the rest of the head takes.
    EXPECT_LT(recorded.size(), target.size());
    EXPECT_GT(recorded.size(), 8u * 1024 * 1024 - 100);
    EXPECT_EQ(target.rfind(recorded, 0), 0u) << "not the start of the target";

    // A fresh connection still gets a normal answer after the oversized one.
    Client next(server.Port());
    next.Send(Get("/next"));
    EXPECT_EQ(next.ReadResponses(1).rfind("HTTP/1.1 200 OK", 0), 0u);
    EXPECT_EQ(server.RequestTargets().back(), "/next");
}

} // namespace
