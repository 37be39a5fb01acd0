// A small HTTP server on 127.0.0.1 at an ephemeral port, serving fixed resources one
// connection at a time until it is destroyed; unknown paths answer 404 "not here".
#pragma once
#include <arpa/inet.h>
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <map>
#include <string>
#include <thread>
#include <utility>

namespace yubtest {

class LoopbackServer {
public:
  // What one path answers: a status (200, 302 or 404) with a body, and a Location header
  // when `location` is set. A bare body answers 200.
  struct Resource {
    Resource(std::string body_) : status(200), body(std::move(body_)) {}  // NOLINT: implicit
    Resource(int status_, std::string body_, std::string location_ = "")
        : status(status_), body(std::move(body_)), location(std::move(location_)) {}
    int status;
    std::string body;
    std::string location;
  };

  explicit LoopbackServer(std::map<std::string, Resource> resources)
      : resources_(std::move(resources)) {
    listener_ = socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t length = sizeof address;
    if (listener_ < 0 ||
        bind(listener_, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0 ||
        listen(listener_, 8) != 0 ||
        getsockname(listener_, reinterpret_cast<sockaddr*>(&address), &length) != 0)
      ADD_FAILURE() << "loopback server";
    port_ = ntohs(address.sin_port);
    thread_ = std::thread([this]() { serve(); });
  }
  ~LoopbackServer() {
    stop_ = true;
    thread_.join();
    close(listener_);
  }
  LoopbackServer(const LoopbackServer&) = delete;
  LoopbackServer& operator=(const LoopbackServer&) = delete;

  // The address of a path, with the scheme as given ("HTTP" works as well).
  std::string url(const std::string& path, const std::string& scheme = "http") const {
    return scheme + "://127.0.0.1:" + std::to_string(port_) + path;
  }

private:
  void serve() {
    while (!stop_) {
      pollfd p{listener_, POLLIN, 0};
      if (poll(&p, 1, 50) <= 0) continue;
      int client = accept(listener_, nullptr, nullptr);
      if (client < 0) continue;
      std::string request;
      char buffer[1024];
      while (request.find("\r\n\r\n") == std::string::npos && request.size() < 65536) {
        ssize_t n = recv(client, buffer, sizeof buffer, 0);
        if (n <= 0) break;
        request.append(buffer, static_cast<std::size_t>(n));
      }
      // "GET /path HTTP/1.1"
      std::string path = request.size() > 4 ? request.substr(4, request.find(' ', 4) - 4) : "";
      auto found = resources_.find(path);
      Resource resource = found != resources_.end() ? found->second : Resource{404, "not here"};
      const char* reason = resource.status == 200   ? " OK"
                           : resource.status == 302 ? " Found"
                                                    : " Not Found";
      std::string response = "HTTP/1.1 " + std::to_string(resource.status) + reason +
                             (resource.location.empty() ? "" : "\r\nLocation: " + resource.location) +
                             "\r\nContent-Length: " + std::to_string(resource.body.size()) +
                             "\r\nConnection: close\r\n\r\n" + resource.body;
      for (std::size_t sent = 0; sent < response.size();) {
        ssize_t n = send(client, response.data() + sent, response.size() - sent, MSG_NOSIGNAL);
        if (n <= 0) break;
        sent += static_cast<std::size_t>(n);
      }
      close(client);
    }
  }

  std::map<std::string, Resource> resources_;
  int listener_ = -1;
  int port_ = 0;
  std::atomic<bool> stop_{false};
  std::thread thread_;
};

}  // namespace yubtest
