// A small HTTP server on 127.0.0.1 at an ephemeral port, serving fixed resources one
// connection at a time until it is destroyed; unknown paths answer 404 "not here". An echo
// resource answers an HTML page whose title tells the request: "<method>|<Content-Type>|
// <Cache-Control>|<body>" (a missing header is empty), declared GBK like the system's texts.
#pragma once
#include <arpa/inet.h>
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <cctype>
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
    static Resource echo() {
      Resource r(200, "");
      r.echoes = true;
      return r;
    }
    int status;
    std::string body;
    std::string location;
    bool echoes = false;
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
      const std::size_t headEnd = request.find("\r\n\r\n");
      const std::string head = request.substr(0, headEnd);
      std::string body = headEnd == std::string::npos ? "" : request.substr(headEnd + 4);
      const std::string length = header(head, "Content-Length");
      const std::size_t wanted = length.empty() ? 0 : std::stoul(length);
      while (body.size() < wanted) {
        ssize_t n = recv(client, buffer, sizeof buffer, 0);
        if (n <= 0) break;
        body.append(buffer, static_cast<std::size_t>(n));
      }
      // "GET /path HTTP/1.1"
      const std::size_t space = head.find(' ');
      const std::string method = head.substr(0, space);
      std::string path = space == std::string::npos
                             ? ""
                             : head.substr(space + 1, head.find(' ', space + 1) - space - 1);
      auto found = resources_.find(path);
      Resource resource = found != resources_.end() ? found->second : Resource{404, "not here"};
      if (resource.echoes)
        resource.body = "<html><head><meta charset=\"gbk\"><title>" + method + "|" + header(head, "Content-Type") +
                        "|" + header(head, "Cache-Control") + "|" + body +
                        "</title></head><body>echo</body></html>";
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

  // The value of a header of the request head (name in any case); "" when it is missing.
  static std::string header(const std::string& head, const std::string& name) {
    std::string lowerHead = head, lowerName = "\r\n" + name + ":";
    for (char& c : lowerHead) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    for (char& c : lowerName) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    std::size_t at = lowerHead.find(lowerName);
    if (at == std::string::npos) return "";
    at += lowerName.size();
    const std::size_t end = head.find("\r\n", at);
    std::string value = head.substr(at, end == std::string::npos ? std::string::npos : end - at);
    while (!value.empty() && value.front() == ' ') value.erase(0, 1);
    return value;
  }

  std::map<std::string, Resource> resources_;
  int listener_ = -1;
  int port_ = 0;
  std::atomic<bool> stop_{false};
  std::thread thread_;
};

}  // namespace yubtest
