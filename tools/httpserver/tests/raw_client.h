// A client that writes exactly the bytes a test gives, on a loopback connection: for requests
// a well-behaved client library would never send (huge heads, foreign Host names, clients
// that stall).
#pragma once
#include <arpa/inet.h>
#include <netinet/in.h>
#include <linux/sockios.h>
#include <poll.h>
#include <sys/ioctl.h>
#include <sys/socket.h>
#include <unistd.h>

#include <chrono>
#include <string>

namespace httptest {

class RawClient {
public:
  explicit RawClient(int port) {
    fd_ = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    address.sin_port = htons(static_cast<uint16_t>(port));
    if (fd_ >= 0 && ::connect(fd_, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0) {
      ::close(fd_);
      fd_ = -1;
    }
  }
  ~RawClient() {
    if (fd_ >= 0) ::close(fd_);
  }
  RawClient(const RawClient&) = delete;
  RawClient& operator=(const RawClient&) = delete;

  bool connected() const { return fd_ >= 0; }

  bool send(const std::string& bytes) {
    for (std::size_t sent = 0; sent < bytes.size();) {
      const ssize_t n = ::send(fd_, bytes.data() + sent, bytes.size() - sent, MSG_NOSIGNAL);
      if (n <= 0) return false;
      sent += static_cast<std::size_t>(n);
    }
    return true;
  }

  // Waits until the server's end has taken every byte sent so far (none left unacknowledged
  // in this end's send queue), for at most `seconds`. On loopback a returned send may still
  // be on its way on a loaded machine; a test that needs the server to hold the bytes waits
  // here. False when they were not taken in time.
  bool delivered(int seconds = 20) {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(seconds);
    for (;;) {
      int queued = 0;
      if (::ioctl(fd_, SIOCOUTQ, &queued) != 0) return false;
      if (queued == 0) return true;
      if (std::chrono::steady_clock::now() >= deadline) return false;
      ::poll(nullptr, 0, 1);
    }
  }

  // Everything the server sends until it closes the connection (or `seconds` pass: a bound
  // for a server that never does, never a measure).
  std::string readToClose(int seconds = 20) {
    std::string got;
    char piece[4096];
    pollfd p{fd_, POLLIN, 0};
    while (::poll(&p, 1, seconds * 1000) > 0) {
      const ssize_t n = ::recv(fd_, piece, sizeof piece, 0);
      if (n <= 0) break;
      got.append(piece, static_cast<std::size_t>(n));
    }
    return got;
  }

  // Whether the server ends the connection within the time (anything it sends is dropped).
  bool closedWithin(int milliseconds) {
    pollfd p{fd_, POLLIN, 0};
    char piece[4096];
    while (::poll(&p, 1, milliseconds) > 0)
      if (::recv(fd_, piece, sizeof piece, 0) <= 0) return true;
    return false;
  }

  // The head of an answer whose body may not have come yet; "" when none came in time.
  std::string readHead(int seconds = 20) {
    std::string got;
    char c;
    pollfd p{fd_, POLLIN, 0};
    while (got.find("\r\n\r\n") == std::string::npos) {
      if (::poll(&p, 1, seconds * 1000) <= 0 || ::recv(fd_, &c, 1, 0) != 1) return {};
      got.push_back(c);
    }
    return got;
  }

  int fd() const { return fd_; }

  // One answer on a connection that stays open: its head and a body of its Content-Length.
  std::string readAnswer(int seconds = 20) {
    std::string got;
    char piece[4096];
    pollfd p{fd_, POLLIN, 0};
    while (true) {
      const std::size_t end = got.find("\r\n\r\n");
      if (end != std::string::npos) {
        const std::size_t at = got.find("Content-Length: ");
        const std::size_t length = at == std::string::npos ? 0 : std::stoul(got.substr(at + 16));
        if (got.size() >= end + 4 + length) return got;
      }
      if (::poll(&p, 1, seconds * 1000) <= 0) return got;
      const ssize_t n = ::recv(fd_, piece, sizeof piece, 0);
      if (n <= 0) return got;
      got.append(piece, static_cast<std::size_t>(n));
    }
  }

private:
  int fd_ = -1;
};

// The status of an answer's first line ("HTTP/1.1 404 Not Found" gives 404); -1 without one.
inline int statusOf(const std::string& answer) {
  if (answer.rfind("HTTP/1.1 ", 0) != 0 || answer.size() < 12) return -1;
  return std::stoi(answer.substr(9, 3));
}

}  // namespace httptest
