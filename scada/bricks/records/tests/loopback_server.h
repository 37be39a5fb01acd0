// A small HTTP server on 127.0.0.1 at an ephemeral port, serving fixed resources one
// connection at a time until it is destroyed; unknown paths answer 404.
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

namespace records_test {

// One background thread accepts, answers and closes each connection in turn. Only the head of a
// request, up to the blank line, is read; any body is ignored.
class LoopbackServer {
public:
  explicit LoopbackServer(std::map<std::string, std::string> resources)
      : resources_(std::move(resources)) {
    // The address is zeroed, so its port is 0 and the system picks a free one, which getsockname
    // then reads back into address. A failing step only records a test failure, and the thread is
    // still started.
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
    // The thread is started last, so the listener and port are set before serve() uses them.
    thread_ = std::thread([this]() { serve(); });
  }
  ~LoopbackServer() {
    // serve() sees the flag within one 50 ms poll. Joining before close keeps the thread from
    // using a closed listener.
    stop_ = true;
    thread_.join();
    close(listener_);
  }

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
      // The path follows the first four characters of the request line: "GET /a.ico HTTP/1.1"
      // gives substr(4, 10 - 4), which is "/a.ico".
      std::string path = request.size() > 4 ? request.substr(4, request.find(' ', 4) - 4) : "";
      auto found = resources_.find(path);
      bool ok = found != resources_.end();
      std::string body = ok ? found->second : "not here";
      std::string response = std::string("HTTP/1.1 ") + (ok ? "200 OK" : "404 Not Found") +
                             "\r\nContent-Length: " + std::to_string(body.size()) +
                             "\r\nConnection: close\r\n\r\n" + body;
      for (std::size_t sent = 0; sent < response.size();) {
        // MSG_NOSIGNAL makes a client that has already gone give an error here, instead of a
        // SIGPIPE that would end the test process.
        ssize_t n = send(client, response.data() + sent, response.size() - sent, MSG_NOSIGNAL);
        if (n <= 0) break;
        sent += static_cast<std::size_t>(n);
      }
      close(client);
    }
  }

  std::map<std::string, std::string> resources_;
  int listener_ = -1;
  int port_ = 0;
  // The destructor writes this on the test thread while serve() reads it on its own thread, hence
  // the atomic.
  std::atomic<bool> stop_{false};
  std::thread thread_;
};

}  // namespace records_test
