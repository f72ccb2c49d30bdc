#pragma once

#include <winsock2.h>

#include <atomic>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace testsupport {

// A tiny HTTP server on 127.0.0.1 at a free port, on its own thread. It
// records the request-target of every request exactly as it came over the
// wire (path and query) and answers each with a short HTML page.
class LocalHttpServer {
  public:
    LocalHttpServer();
    ~LocalHttpServer();
    LocalHttpServer(const LocalHttpServer&) = delete;
    LocalHttpServer& operator=(const LocalHttpServer&) = delete;

    unsigned short port() const noexcept { return port_; }
    // "http://127.0.0.1:<port>", without a trailing slash.
    std::wstring base() const;
    // The request-targets seen so far, oldest first.
    std::vector<std::string> requests() const;
    // Whether a request for this exact target has been seen.
    bool received(const std::string& target) const;

  private:
    void Serve();
    void Answer(SOCKET client);

    SOCKET listener_ = INVALID_SOCKET;
    unsigned short port_ = 0;
    std::atomic<bool> stop_{false};
    mutable std::mutex mutex_;
    std::vector<std::string> requests_;
    std::thread thread_;
};

} // namespace testsupport
