// The local HTTP server: the web root's files and page templates for the browser, on the
// loopback address only. Static files are served as they are; a page template (".yubx") runs
// through the script engine of the process's runtime and answers with what it printed.
//
// Each connection is served by a thread of its own (up to ServerLimits::connections), so an
// idle or slow client holds only its own, and a static file never waits for a page: pages
// share a few page threads (page_run.h), so a page that loops holds only one of them. A few
// threads that finish a connection wait a while for the next one, since making a thread costs
// more than answering a small request; the others end with their connections. At the limit of
// connections, the one that has waited longest for a request is closed to make room for a new
// one, unless its request has arrived whole: a request that has come is always answered, and
// the client of the connection closed is answered 503 with the close, so that a request it
// is sending that moment is answered too. Requests are bounded in size and time
// (server_limits.h), and only requests naming this machine's loopback address as their Host
// are answered.
#pragma once
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <deque>
#include <map>
#include <mutex>
#include <string>

#include "httpserver/page_run.h"
#include "httpserver/server_limits.h"

namespace httpserver {

class Connection;
struct RequestHead;

class YubHttpServer {
public:
  // root: the web root, an operating-system path, a relative one taken from the current
  // folder here (absoluteRoot, web_path.h); pages: the thread the pages run on (with
  // Thread::Caller, the one that calls runPages()).
  explicit YubHttpServer(std::string root, ServerLimits limits = {},
                         PageRunner::Thread pages = PageRunner::Thread::Own);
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

  // With PageRunner::Thread::Caller: runs the pages on the calling thread until stop().
  void runPages() { pages_.runPages(); }

  // Ends serve() from any thread (a signal's waiter): no new connection is taken, the
  // running page is stopped through its stop request and every open connection is shut.
  void stop();

  // Waits until every connection's thread has ended, at most `grace`; false when some still
  // runs then (a page stuck in a call that does not heed its stop request).
  bool waitForConnections(std::chrono::milliseconds grace);

private:
  struct Reply;
  struct Slot;
  void serveConnection(int fd, Slot& slot);
  void serveRequests(Connection& connection, Slot& slot);
  void endConnection(int fd);
  // A connection's request has arrived whole: it is answered and no longer chosen to make
  // room. False when it was chosen already: its client has had the answer of a connection
  // closed to make room.
  static bool beginAnswer(Slot& slot);
  // Its answer is sent and it waits for the next request: from now on the place it holds
  // can go to a new connection, unless the next request has come whole already.
  void awaitNext(Slot& slot, bool nextIsWhole);
  // Its last answer is sent and it only waits for its client to close: it holds no place
  // any more (counted as one made room of).
  void ending(Slot& slot);
  // Under connectionsLock_: makes room for one more connection by ending the one waiting
  // longest for a request that has not arrived whole (idle, or its request still coming),
  // its client answered 503 and the connection's end sent; a connection holding a whole
  // request is never chosen. False when there is none such.
  bool makeRoom();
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
  // An open connection's state, changed by its own thread without the lock (once per
  // request) and read under the lock when room is to be made.
  struct Slot {
    static constexpr std::uint64_t kAnswering = 0;
    // Made room of (or ending: its last answer sent); closed soon.
    static constexpr std::uint64_t kEvicted = UINT64_MAX;
    // Its thread is taking bytes from the socket, or has taken a whole request: not to be
    // chosen, since what the socket shows no longer tells whether a request has come.
    static constexpr std::uint64_t kTaking = UINT64_MAX - 1;
    explicit Slot(std::uint64_t since) : waitingSince(since) {}
    // When it began to wait for a request (a count that orders the waits), or one of the two.
    std::atomic<std::uint64_t> waitingSince;
  };
  std::map<int, Slot> open_;  // the sockets of the connections accepted and not yet closed
  std::atomic<std::uint64_t> waitCount_ = 0;  // orders the waits
  std::size_t evicted_ = 0;  // open connections evicted, not yet closed by their threads
  std::deque<int> waiting_;  // accepted, not yet taken by a thread
  int threads_ = 0;          // connection threads alive
  int idle_ = 0;             // of those, the ones waiting for a connection
  // The threads that stay to wait for the next connection once theirs has ended (making a
  // thread costs more than answering a small request), and how long they wait.
  static constexpr int kSpareThreads = 4;
  static constexpr std::chrono::seconds kSpareThreadTime{30};
};

}  // namespace httpserver
