// A one-thread HTTP server on 127.0.0.1 for web client tests: answers every request with one
// fixed reply, or never answers at all, and gives a port where nothing listens.
#pragma once

#include <atomic>
#include <string>
#include <thread>

namespace vz::test {

class TinyHttpServer {
  public:
    // `reply` is the whole raw response; an empty one means: read the request, never answer.
    explicit TinyHttpServer(std::string reply);
    ~TinyHttpServer();

    int port() const { return port_; }
    std::string Url(const std::string& path = "/") const;
    int requests() const { return requests_; }

    static std::string Reply(int status, const std::string& reason, const std::string& body);
    // A port on 127.0.0.1 that refuses connections.
    static int ClosedPort();

  private:
    void Serve();

    std::string reply_;
    int listener_ = -1;
    int port_ = 0;
    std::atomic<bool> stop_{false};
    std::atomic<int> requests_{0};
    std::thread thread_;
};

}  // namespace vz::test
