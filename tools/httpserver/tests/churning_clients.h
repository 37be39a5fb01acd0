// Connections that make a server churn: the even ones stay idle, the odd ones trickle a request
// that never ends (a byte now and then), and each is opened again as soon as the server closes
// it, on a thread of its own until stop() or the object's end.
#pragma once
#include <poll.h>

#include <atomic>
#include <chrono>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "raw_client.h"

namespace httptest {

class ChurningClients {
public:
  // `count` connections to `port`, looked at every `every`.
  ChurningClients(int port, int count, std::chrono::milliseconds every)
      : port_(port), held_(static_cast<std::size_t>(count)) {
    for (int i = 0; i < count; ++i) open(i);
    thread_ = std::thread([this, count, every] {
      std::vector<pollfd> waits(static_cast<std::size_t>(count));
      for (int pass = 0; !done_; ++pass) {
        for (int i = 0; i < count; ++i) waits[i] = {held_[i]->fd(), POLLIN, 0};
        ::poll(waits.data(), waits.size(), static_cast<int>(every.count()));
        for (int i = 0; i < count; ++i) {
          bool closed = waits[i].fd < 0 || waits[i].revents != 0;
          if (!closed && i % 2 == 1 && pass % 25 == 0) closed = !held_[i]->send("X");
          if (closed) {
            open(i);
            ++reopened_;
          }
        }
      }
      held_.clear();  // every connection closed
    });
  }
  ~ChurningClients() { stop(); }
  ChurningClients(const ChurningClients&) = delete;
  ChurningClients& operator=(const ChurningClients&) = delete;

  // How many connections were opened again after the server closed them.
  int reopened() const { return reopened_; }
  // Ends the churn and closes every connection.
  void stop() {
    done_ = true;
    if (thread_.joinable()) thread_.join();
  }

private:
  void open(int i) {
    held_[i] = std::make_unique<RawClient>(port_);
    if (i % 2 == 1) held_[i]->send("GET /a.txt HTTP/1.1\r\nHost: loc");
  }

  int port_;
  std::vector<std::unique_ptr<RawClient>> held_;
  std::atomic<bool> done_ = false;
  std::atomic<int> reopened_ = 0;
  std::thread thread_;
};

}  // namespace httptest
