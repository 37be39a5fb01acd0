// The yubHttpServer program under churn at its connection limit: twice as many idle and
// trickling connections as it serves at once, each opened again as soon as the server closes
// it, while clients send whole requests. Every request sent whole is answered (a connection
// closed to make room just as its request comes is answered too), and the threads the churn
// made end with their connections: while ordinary clients go on asking, the program's thread
// count (/proc/<pid>/task) comes back near what it was before the churn.
#include <gtest/gtest.h>
#include <poll.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <filesystem>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "churning_clients.h"
#include "raw_client.h"
#include "server_process.h"
#include "yubtest/temp_folder.h"

namespace {

// The entries of a /proc folder of the process: its threads (task) or its descriptors (fd).
int entriesOf(pid_t pid, const char* folder) {
  std::error_code error;
  int count = 0;
  for (std::filesystem::directory_iterator it("/proc/" + std::to_string(pid) + "/" + folder, error);
       !error && it != std::filesystem::directory_iterator(); it.increment(error))
    ++count;
  return count;
}

// Waits for the condition, a minute at most (a bound for a server that never gets there).
template <class Condition>
bool waitFor(Condition condition) {
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::minutes(1);
  while (!condition()) {
    if (std::chrono::steady_clock::now() > deadline) return false;
    pollfd none{-1, 0, 0};
    ::poll(&none, 1, 10);
  }
  return true;
}

// One request sent whole on a connection of its own: the answer's status, -1 when the
// connection ended without one.
int askOnce(int port, const std::string& target) {
  httptest::RawClient client(port);
  if (!client.connected()) return -1;
  if (!client.send("GET " + target + " HTTP/1.1\r\nHost: localhost\r\nConnection: close\r\n\r\n"))
    return -1;
  return httptest::statusOf(client.readToClose(60));
}

TEST(ChurnTest, EveryWholeRequestIsAnsweredAndTheChurnsThreadsEnd) {
  yubtest::TempFolder web;
  web.write("a.txt", "a");
  web.write("p.yubx", "<% setSep ''; print 'p'; %>");
  httptest::ServerProcess server({"--port", "0", "--root", web.path()});
  const int port = httptest::portOf(server.firstLine());
  ASSERT_GT(port, 0) << server.errors();
  const pid_t pid = server.pid();
  ASSERT_EQ(askOnce(port, "/p.yubx"), 200);
  const int idleDescriptors = entriesOf(pid, "fd");
  const int idleThreads = entriesOf(pid, "task");

  // The churn: as many connections as the server serves at once (256) twice over, half
  // saying nothing, half trickling a request that never ends, each opened again as soon as
  // the server closes it (what the server sends then is not read: such clients never ask).
  constexpr int kHeld = 512;
  httptest::ChurningClients churn(port, kHeld, std::chrono::milliseconds(20));
  ASSERT_TRUE(waitFor([&] { return churn.reopened() > 0; })) << "the churn never began";

  std::atomic<int> unanswered = 0, answered = 0;
  std::vector<std::thread> clients;
  // Clients that send each request whole as soon as they have connected.
  for (int c = 0; c < 4; ++c)
    clients.emplace_back([&, c] {
      for (int i = 0; i < 40; ++i) {
        const int status = askOnce(port, (i + c) % 2 == 0 ? "/a.txt" : "/p.yubx");
        ++(status == -1 ? unanswered : answered);
      }
    });
  // Clients that connect and send their request whole only once the churn has gone past
  // them (more connections reopened than the server holds): by then their connections are
  // the ones that have waited longest, and are closed to make room just as they ask.
  for (int c = 0; c < 8; ++c)
    clients.emplace_back([&] {
      httptest::RawClient client(port);
      const int from = churn.reopened();
      waitFor([&] { return churn.reopened() >= from + 2 * kHeld; });
      const bool sent =
          client.send("GET /a.txt HTTP/1.1\r\nHost: localhost\r\nConnection: close\r\n\r\n");
      ++(sent && httptest::statusOf(client.readToClose(60)) != -1 ? answered : unanswered);
    });
  for (std::thread& client : clients) client.join();
  const int churnThreads = entriesOf(pid, "task");
  churn.stop();

  EXPECT_EQ(unanswered, 0) << answered << " answered";
  EXPECT_GT(churnThreads, idleThreads + 100) << "the churn made no threads";
  // Every connection of the churn is closed; ordinary clients go on asking meanwhile.
  EXPECT_TRUE(waitFor([&] { return entriesOf(pid, "fd") <= idleDescriptors; }))
      << entriesOf(pid, "fd") << " descriptors open, " << idleDescriptors << " before";
  std::atomic<bool> quiet = false;
  std::thread ordinary([&] {
    while (!quiet) EXPECT_EQ(askOnce(port, "/a.txt"), 200);
  });
  // A few threads stay to wait for the next connection; the rest have ended.
  EXPECT_TRUE(waitFor([&] { return entriesOf(pid, "task") <= idleThreads + 8; }))
      << entriesOf(pid, "task") << " threads, " << idleThreads << " before the churn, "
      << churnThreads << " during it";
  quiet = true;
  ordinary.join();
  EXPECT_EQ(server.terminate(), 0) << server.errors();
}

}  // namespace
