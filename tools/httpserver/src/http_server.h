// The local HTTP server: the web root's files and page templates for the browser, on the
// loopback address only. Static files are served as they are; a page template (".yubx") runs
// through the script engine of the process's runtime and answers with what it printed.
//
// Each connection is served by a thread of its own (up to ServerLimits::connections), so an
// idle or slow client holds only its own, and a static file never waits for a page: only
// pages share the one page runner. Threads that finish a connection wait a while for the
// next one, since making a thread costs more than answering a small request. Requests are bounded in size and time (server_limits.h), and
// only requests naming this machine's loopback address as their Host are answered.
#pragma once
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <deque>
#include <mutex>
#include <set>
#include <string>

#include "page_run.h"
#include "server_limits.h"

namespace httpserver {

class Connection;
struct RequestHead;

class YubHttpServer {
public:
  // root: the web root, an operating-system path.
  explicit YubHttpServer(std::string root, ServerLimits limits = {});
  // Stops, then waits for every connection's thread.
  ~YubHttpServer();
  YubHttpServer(const YubHttpServer&) = delete;
  YubHttpServer& operator=(const YubHttpServer&) = delete;

  // Binds 127.0.0.1 at the port (0: a free port of the system's choice) and listens. The
  // port is never shared: a port another server listens on is refused. The bound port, or
  // -1 when the port cannot be bound (errno tells why, when the system said).
  int bind(int port);

  // Accepts connections until stop(); false when nothing is bound or stop() came first.
  bool serve();

  // Ends serve() from any thread (a signal's waiter): no new connection is taken, the
  // running page is stopped through its stop request and every open connection is shut.
  void stop();

  // Waits until every connection's thread has ended, at most `grace`; false when some still
  // runs then (a page stuck in a call that does not heed its stop request).
  bool waitForConnections(std::chrono::milliseconds grace);

private:
  struct Reply;
  void serveConnection(int fd);
  void endConnection(int fd);
  void work();
  Reply answer(const RequestHead& head, std::string body);
  bool sendReply(Connection& connection, const Reply& reply, bool withBody, bool keepAlive);

  const std::string root_;
  const ServerLimits limits_;
  PageRunner pages_;
  int listener_ = -1;
  int wake_ = -1;  // an eventfd that stop() writes to end the accept loop
  std::atomic<bool> stopped_ = false;

  std::mutex connectionsLock_;
  std::condition_variable connectionsEnded_;
  std::condition_variable connectionWaiting_;
  std::set<int> open_;       // the sockets of the connections accepted and not yet closed
  std::deque<int> waiting_;  // accepted, not yet taken by a thread
  int threads_ = 0;          // connection threads alive
  int idle_ = 0;             // of those, the ones waiting for a connection
};

}  // namespace httpserver
