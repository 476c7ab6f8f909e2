// The test server: poll-driven accept loop, so it stops promptly when the test ends.
#include "tests/support/TinyHttpServer.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <vector>

namespace vz::test {
namespace {

// Port 0 has the kernel pick a free port, which getsockname then reads back into `port`. With a
// backlog of 0 the socket is bound but never listens.
int ListenOnLoopback(int backlog, int* port) {
    const int fd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    address.sin_port = 0;
    // Without a port of its own every test of it would fail far from the cause.
    if (fd < 0 || ::bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0 ||
        (backlog > 0 && ::listen(fd, backlog) != 0)) {
        std::perror("test web server: cannot listen on the loopback");
        std::abort();
    }
    socklen_t length = sizeof address;
    ::getsockname(fd, reinterpret_cast<sockaddr*>(&address), &length);
    *port = ntohs(address.sin_port);
    return fd;
}

// A hang-up or socket error also counts as readable, so the read that follows must handle 0 and
// -1; a timeout gives false.
bool WaitReadable(int fd, int millis) {
    pollfd p{fd, POLLIN, 0};
    return ::poll(&p, 1, millis) > 0;
}

}  // namespace

TinyHttpServer::TinyHttpServer(std::string reply) : reply_(std::move(reply)) {
    // The listener and port must be set before the thread starts, because Serve polls the listener
    // at once.
    listener_ = ListenOnLoopback(16, &port_);
    thread_ = std::thread([this] { Serve(); });
}

TinyHttpServer::~TinyHttpServer() {
    // Join comes before the close, so the loop never polls a closed descriptor.
    stop_ = true;
    thread_.join();
    ::close(listener_);
}

std::string TinyHttpServer::Url(const std::string& path) const {
    return "http://127.0.0.1:" + std::to_string(port_) + path;
}

std::string TinyHttpServer::Reply(int status, const std::string& reason, const std::string& body) {
    return "HTTP/1.1 " + std::to_string(status) + " " + reason +
           "\r\nContent-Type: application/json\r\nConnection: close\r\nContent-Length: " +
           std::to_string(body.size()) + "\r\n\r\n" + body;
}

int TinyHttpServer::ClosedPort() {
    int port = 0;
    ::close(ListenOnLoopback(0, &port));
    return port;
}

void TinyHttpServer::Serve() {
    std::vector<int> held;  // connections left unanswered until the end
    while (!stop_) {
        // The 20 ms limit is how often an idle loop gets to see `stop_`.
        if (!WaitReadable(listener_, 20)) continue;
        const int client = ::accept4(listener_, nullptr, nullptr, SOCK_CLOEXEC);
        if (client < 0) continue;
        std::string request;
        char buffer[2048];
        // The blank line ending the headers may be split over two reads, so the search covers
        // everything received so far. A body is not waited for.
        while (request.find("\r\n\r\n") == std::string::npos && WaitReadable(client, 1000)) {
            const ssize_t n = ::read(client, buffer, sizeof buffer);
            if (n <= 0) break;
            request.append(buffer, size_t(n));
        }
        // Counted before replying, so a client holding its answer already finds itself in
        // requests().
        ++requests_;
        if (reply_.empty()) {
            // Kept open so the client meets silence, not a closed connection.
            held.push_back(client);
            continue;
        }
        size_t sent = 0;
        // send may take only part: if 3000 of 5000 bytes go, the next pass starts at 3000.
        // MSG_NOSIGNAL turns a departed client into an error instead of a SIGPIPE.
        while (sent < reply_.size()) {
            const ssize_t n =
                ::send(client, reply_.data() + sent, reply_.size() - sent, MSG_NOSIGNAL);
            if (n <= 0) break;
            sent += size_t(n);
        }
        ::close(client);
    }
    for (int fd : held) ::close(fd);
}

}  // namespace vz::test
