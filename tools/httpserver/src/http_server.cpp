// Accepting connections and answering their requests from the web root.
#include "httpserver/http_server.h"

#include <fcntl.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <poll.h>
#include <strings.h>
#include <sys/eventfd.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <unistd.h>

#include <arpa/inet.h>

#include <algorithm>
#include <cerrno>
#include <charconv>
#include <thread>
#include <vector>

#include "host/scripts/script_path.h"
#include "httpserver/answer_texts.h"
#include "httpserver/connection.h"
#include "httpserver/content_type.h"
#include "httpserver/http_request.h"
#include "httpserver/web_path.h"
#include "platform/ospath.h"

namespace httpserver {
namespace {

// The error answers' texts are the interface's (answer_texts.h).
constexpr const char* kErrorTextType = "text/plain; charset=GBK";

}  // namespace

// What one request is answered with: a text, or an open file's bytes.
struct YubHttpServer::Reply {
  int status = 200;
  std::string type = kErrorTextType;  // every text reply is an error's (texts::errorText)
  std::string body;
  int file = -1;  // owned; sent instead of body when set
  off_t fileSize = 0;
  bool close = false;  // the connection ends after this answer

  Reply() = default;
  Reply(int status_, std::string body_, bool close_ = false)
      : status(status_), body(std::move(body_)), close(close_) {}
  Reply(Reply&& other) noexcept { *this = std::move(other); }
  Reply& operator=(Reply&& other) noexcept {
    status = other.status;
    type = std::move(other.type);
    body = std::move(other.body);
    std::swap(file, other.file);
    fileSize = other.fileSize;
    close = other.close;
    return *this;
  }
  ~Reply() {
    if (file >= 0) ::close(file);
  }
};

namespace {

using Clock = std::chrono::steady_clock;

std::string statusText(int status) { return texts::errorText(status); }

// The whole answer of a connection closed without being served: the status, its text, and
// the connection's end.
std::string closingAnswer(int status, const std::string& text) {
  return "HTTP/1.1 " + std::to_string(status) + " " + reasonPhrase(status) +
         "\r\nContent-Type: " + kErrorTextType + "\r\nContent-Length: " +
         std::to_string(text.size()) + "\r\nConnection: close\r\n\r\n" + text;
}

// The body length a head announces: 0 without one; -1 when it is no number or two
// announcements differ.
long long contentLength(const RequestHead& head) {
  long long length = -1;
  for (const auto& [name, value] : head.headers) {
    if (name.size() != 14 || strncasecmp(name.c_str(), "Content-Length", 14) != 0) continue;
    long long n = -1;
    auto [end, failure] = std::from_chars(value.data(), value.data() + value.size(), n);
    if (failure != std::errc() || end != value.data() + value.size() || n < 0) return -1;
    if (length >= 0 && n != length) return -1;
    length = n;
  }
  return length < 0 ? 0 : length;
}

bool isGetHeadOrPost(const std::string& method) {
  return method == "GET" || method == "HEAD" || method == "POST";
}

}  // namespace

YubHttpServer::YubHttpServer(std::string root, ServerLimits limits, PageRunner::Thread pages)
    : root_(absoluteRoot(root)),
      limits_(limits),
      pages_(limits.pageTime, limits.pageOutputBytes, pages, std::max(limits.pageThreads, 1)) {
  wake_ = ::eventfd(0, EFD_CLOEXEC | EFD_NONBLOCK);
}

YubHttpServer::~YubHttpServer() {
  stop();
  std::unique_lock<std::mutex> lock(connectionsLock_);
  connectionsEnded_.wait(lock, [this] { return open_.empty() && threads_ == 0; });
  lock.unlock();
  if (listener_ >= 0) ::close(listener_);
  if (wake_ >= 0) ::close(wake_);
}

int YubHttpServer::bind(int port) {
  if (listener_ >= 0) return -1;
  const int fd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
  if (fd < 0) return -1;
  // SO_REUSEADDR lets a restarted server take its port while old connections linger; on
  // Linux it never lets two servers listen on one port. SO_REUSEPORT, which would, is not set.
  int yes = 1;
  ::setsockopt(fd, SOL_SOCKET, SO_REUSEADDR, &yes, sizeof yes);
  sockaddr_in address{};
  address.sin_family = AF_INET;
  address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  address.sin_port = htons(static_cast<uint16_t>(port));
  socklen_t size = sizeof address;
  constexpr int kBacklog = 128;
  if (::bind(fd, reinterpret_cast<sockaddr*>(&address), size) != 0 || ::listen(fd, kBacklog) != 0 ||
      ::getsockname(fd, reinterpret_cast<sockaddr*>(&address), &size) != 0) {
    const int error = errno;
    ::close(fd);
    errno = error;
    return -1;
  }
  listener_ = fd;
  return ntohs(address.sin_port);
}

bool YubHttpServer::serve() {
  if (listener_ < 0 || wake_ < 0 || stopped_) return false;
  while (!stopped_) {
    pollfd waits[2] = {{listener_, POLLIN, 0}, {wake_, POLLIN, 0}};
    if (::poll(waits, 2, -1) < 0) {
      if (errno == EINTR) continue;
      return false;
    }
    if (waits[1].revents != 0) break;
    const int fd = ::accept4(listener_, nullptr, nullptr, SOCK_CLOEXEC);
    if (fd < 0) continue;  // the client gave up already, or descriptors ran out for now
    int yes = 1;
    ::setsockopt(fd, IPPROTO_TCP, TCP_NODELAY, &yes, sizeof yes);
    std::unique_lock<std::mutex> lock(connectionsLock_);
    const std::size_t places = static_cast<std::size_t>(std::max(limits_.connections, 1));
    const auto placeFree = [&] { return open_.size() - evicted_ < places || makeRoom(); };
    bool room = placeFree();
    // Every place held by a connection being answered: one whose answer is going out now
    // waits for its next request in a moment, and a place can be made of it then.
    if (!room)
      room = connectionsEnded_.wait_for(lock, std::chrono::seconds(1),
                                        [&] { return stopped_ || placeFree(); });
    // Evicted connections end as soon as their clients close them, but a flood of connections
    // could outrun them, and a client may keep its end open: the sockets held stay bounded.
    // At the bound every evicted connection ends now (its client has had its answer).
    if (room && open_.size() >= 2 * places)
      for (const auto& [open, slot] : open_)
        if (slot.waitingSince == Slot::kEvicted) ::shutdown(open, SHUT_RD);
    if (room)
      room = connectionsEnded_.wait_for(lock, std::chrono::seconds(1), [&] {
        return stopped_ || open_.size() < 2 * places;
      });
    if (stopped_ || !room) {
      lock.unlock();
      const std::string busy = closingAnswer(503, statusText(503));
      ::send(fd, busy.data(), busy.size(), MSG_NOSIGNAL | MSG_DONTWAIT);
      ::close(fd);
      continue;
    }
    open_.try_emplace(fd, ++waitCount_);
    waiting_.push_back(fd);
    if (waiting_.size() <= static_cast<std::size_t>(idle_)) {
      connectionWaiting_.notify_one();
      continue;
    }
    ++threads_;
    lock.unlock();
    try {
      std::thread([this] { work(); }).detach();
    } catch (...) {
      lock.lock();
      --threads_;
      if (threads_ == 0) {  // nobody would ever take it
        waiting_.pop_back();
        lock.unlock();
        endConnection(fd);
      }
    }
  }
  return true;
}

void YubHttpServer::stop() {
  stopped_ = true;
  pages_.stopAll();
  if (wake_ >= 0) {
    const uint64_t one = 1;
    [[maybe_unused]] ssize_t n = ::write(wake_, &one, sizeof one);
  }
  std::lock_guard<std::mutex> lock(connectionsLock_);
  for (const auto& [fd, slot] : open_) ::shutdown(fd, SHUT_RDWR);
  connectionWaiting_.notify_all();
  connectionsEnded_.notify_all();
}

bool YubHttpServer::waitForConnections(std::chrono::milliseconds grace) {
  std::unique_lock<std::mutex> lock(connectionsLock_);
  return connectionsEnded_.wait_for(lock, grace,
                                    [this] { return open_.empty() && threads_ == 0; });
}

// A connection thread: serves the connections waiting, one after the other; with none, waits
// for the next a while when fewer than kSpareThreads do so already, else ends (a burst's
// threads go again with their connections), and ends with the server.
void YubHttpServer::work() {
  std::unique_lock<std::mutex> lock(connectionsLock_);
  while (true) {
    if (waiting_.empty()) {
      // A few threads wait for the next connection; the others a burst made end with their
      // connections, so that a burst leaves no crowd of threads behind. (Spare threads
      // waiting in turn would otherwise all stay while any traffic goes on: each new
      // connection wakes the one that has waited longest.)
      if (stopped_ || idle_ >= kSpareThreads) break;
      ++idle_;
      const bool ready = connectionWaiting_.wait_for(
          lock, kSpareThreadTime, [this] { return !waiting_.empty() || stopped_; });
      --idle_;
      if (!ready || waiting_.empty()) break;
    }
    const int fd = waiting_.front();
    waiting_.pop_front();
    Slot& slot = open_.at(fd);  // stays while the connection is open: only this thread ends it
    lock.unlock();
    serveConnection(fd, slot);
    endConnection(fd);
    lock.lock();
  }
  --threads_;
  connectionsEnded_.notify_all();
}

// Closed under the lock, so stop() and makeRoom() never shut a descriptor number already
// reused.
void YubHttpServer::endConnection(int fd) {
  std::lock_guard<std::mutex> lock(connectionsLock_);
  ::close(fd);
  if (auto slot = open_.find(fd); slot != open_.end()) {
    if (slot->second.waitingSince == Slot::kEvicted) --evicted_;
    open_.erase(slot);
  }
  connectionsEnded_.notify_all();
}

namespace {

// Whether the bytes a socket has received and nobody has read yet hold a whole request head
// (a look without taking them).
bool holdsWholeHead(int fd, std::size_t headBytes) {
  std::string peeked(headBytes + 4, '\0');
  const ssize_t n = ::recv(fd, peeked.data(), peeked.size(), MSG_PEEK | MSG_DONTWAIT);
  if (n <= 0) return false;
  peeked.resize(static_cast<std::size_t>(n));
  return peeked.find("\n\n") != std::string::npos || peeked.find("\n\r\n") != std::string::npos;
}

// The client of a connection closed to make room is told so, in the answer that a request it
// may be sending this moment gets, and the end of the connection follows: a request already
// on its way is answered, never met by a bare close. The connection's thread, which only
// reads while the connection waits for a request, takes what still comes and ends when the
// client closes its end (which the answer asks it to) or when its time runs out.
void tellMadeRoom(int fd) {
  static const std::string answer =
      closingAnswer(503, "503 " + std::string(texts::kMadeRoom));
  const ssize_t sent = ::send(fd, answer.data(), answer.size(), MSG_NOSIGNAL | MSG_DONTWAIT);
  // A client that has not taken an earlier answer's bytes may leave no room for this one: its
  // connection ends at once.
  ::shutdown(fd, sent == static_cast<ssize_t>(answer.size()) ? SHUT_WR : SHUT_RDWR);
}

}  // namespace

bool YubHttpServer::makeRoom() {
  std::vector<std::pair<std::uint64_t, int>> waiting;  // (since, socket), longest first
  for (const auto& [fd, slot] : open_) {
    const std::uint64_t since = slot.waitingSince;
    if (since != Slot::kAnswering && since != Slot::kEvicted && since != Slot::kTaking)
      waiting.emplace_back(since, fd);
  }
  std::sort(waiting.begin(), waiting.end());
  for (auto [since, fd] : waiting) {
    // A request that has arrived whole waits only for its thread to read it: it is answered,
    // and an idle or unfinished one makes room instead.
    if (holdsWholeHead(fd, limits_.headBytes)) continue;
    // Unless its request has just arrived whole (then another is chosen).
    if (open_.at(fd).waitingSince.compare_exchange_strong(since, Slot::kEvicted)) {
      ++evicted_;
      tellMadeRoom(fd);
      return true;
    }
  }
  return false;
}

bool YubHttpServer::beginAnswer(Slot& slot) {
  std::uint64_t waiting = slot.waitingSince;
  while (waiting != Slot::kEvicted)
    if (slot.waitingSince.compare_exchange_weak(waiting, Slot::kAnswering)) return true;
  return false;
}

void YubHttpServer::ending(Slot& slot) {
  std::lock_guard<std::mutex> lock(connectionsLock_);
  if (slot.waitingSince.exchange(Slot::kEvicted) != Slot::kEvicted) ++evicted_;
}

void YubHttpServer::awaitNext(Slot& slot, bool nextIsWhole) {
  if (nextIsWhole) return;
  std::uint64_t answering = Slot::kAnswering;
  slot.waitingSince.compare_exchange_strong(answering, ++waitCount_);
  // A new connection may wait for a place (without the lock: one that misses this looks again
  // at its wait's end).
  connectionsEnded_.notify_all();
}

namespace {

// While a connection waits for a request, its thread marks each take of bytes from the socket
// (Slot::kTaking), and keeps the mark once they make a whole request: a request taken whole
// is never mistaken for an idle connection and made room of. A connection made room of takes
// nothing more.
class TakingGate final : public Connection::Gate {
public:
  using State = std::atomic<std::uint64_t>;  // a connection slot's waitingSince
  TakingGate(State& state, std::uint64_t taking, std::uint64_t answering, std::uint64_t evicted)
      : state_(state), taking_(taking), answering_(answering), evicted_(evicted) {}

  bool beforeTake() override {
    std::uint64_t now = state_;
    while (true) {
      if (now == evicted_) return false;
      if (now == taking_ || now == answering_) {
        marked_ = false;
        return true;
      }
      if (state_.compare_exchange_weak(now, taking_)) {
        since_ = now;
        marked_ = true;
        return true;
      }
    }
  }
  void afterTake(bool wholeRequest) override {
    // Only this thread changes the mark: nothing else chooses a connection taking bytes.
    if (marked_ && !wholeRequest) state_ = since_;
    marked_ = false;
  }

private:
  State& state_;
  const std::uint64_t taking_, answering_, evicted_;
  std::uint64_t since_ = 0;  // the wait the mark replaced
  bool marked_ = false;
};

}  // namespace

void YubHttpServer::serveConnection(int fd, Slot& slot) {
  Connection connection(fd);
  TakingGate gate(slot.waitingSince, Slot::kTaking, Slot::kAnswering, Slot::kEvicted);
  connection.setGate(&gate);
  serveRequests(connection, slot);
  // Made room of: the client has its answer (tellMadeRoom); what it still sends is taken
  // until it closes, so that closing does not reset the connection under that answer. The
  // answer is written under the lock that chose the connection: taking the lock here waits
  // for it, so that the end of writing never comes before it.
  if (slot.waitingSince == Slot::kEvicted) {
    { std::lock_guard<std::mutex> written(connectionsLock_); }
    connection.setGate(nullptr);
    connection.finishWriting();
  }
}

void YubHttpServer::serveRequests(Connection& connection, Slot& slot) {
  // The connection ends with an answer of its own (unless it was made room of, and its client
  // has that answer): a request the client may be sending the moment its time runs out is
  // answered too, never met by a bare close.
  auto refuse = [&](int status) {
    if (!beginAnswer(slot)) return;
    sendReply(connection, Reply(status, statusText(status), true), true, false);
    ending(slot);
    connection.finishWriting();
  };
  Clock::time_point idleUntil = Clock::now() + limits_.idleTimeout;
  while (!stopped_) {
    const Connection::Read waited = connection.awaitRequest(idleUntil);
    if (waited == Connection::Read::TimedOut) return refuse(408);
    if (waited != Connection::Read::Ok) return;
    const Clock::time_point deadline = Clock::now() + limits_.readTimeout;

    std::string headText;
    const Connection::Read read = connection.readHead(limits_.headBytes, deadline, headText);
    if (read == Connection::Read::TooLarge) return refuse(431);
    if (read == Connection::Read::Malformed) return refuse(400);
    if (read == Connection::Read::TimedOut) return refuse(408);
    if (read != Connection::Read::Ok) return;
    RequestHead head;
    if (const int status = parseHead(headText, limits_.headerCount, head); status != 0)
      return refuse(status);
    const std::size_t hosts = head.count("Host");
    if (hosts > 1 || (hosts == 0 && head.minorVersion == 1)) return refuse(400);
    if (hosts == 1 && !isLoopbackHost(head.header("Host"))) return refuse(421);
    // An absolute target names the server itself; the Host header must agree that it is
    // this machine's loopback address, as above.
    if (!head.authority.empty() && !isLoopbackHost(head.authority)) return refuse(421);
    // Bodies come with a length; a chunked upload is not taken.
    if (head.count("Transfer-Encoding") != 0) return refuse(411);
    const long long length = contentLength(head);
    if (length < 0) return refuse(400);
    if (static_cast<unsigned long long>(length) > limits_.bodyBytes) return refuse(413);

    std::string body;
    if (length > 0) {
      const std::string expect = head.header("Expect");
      if (head.minorVersion == 1 && strcasecmp(expect.c_str(), "100-continue") == 0 &&
          !connection.sendAll("HTTP/1.1 100 Continue\r\n\r\n", limits_.writeTimeout))
        return;
      const Connection::Read bodyRead =
          connection.readBody(static_cast<std::size_t>(length), deadline, body);
      if (bodyRead == Connection::Read::TimedOut) return refuse(408);
      if (bodyRead != Connection::Read::Ok) return;
    }
    if (stopped_) return;
    // Made room for a new connection while the rest of this request arrived: the client has
    // its answer (tellMadeRoom).
    if (!beginAnswer(slot)) return;
    Reply reply = answer(head, std::move(body));
    const bool keepAlive = head.keepAlive() && !reply.close && !stopped_;
    if (!sendReply(connection, reply, head.method != "HEAD", keepAlive) || !keepAlive) return;
    awaitNext(slot, connection.holdsWholeRequest());
    idleUntil = Clock::now() + limits_.idleTimeout;
  }
}

bool YubHttpServer::sendReply(Connection& connection, const Reply& reply, bool withBody,
                              bool keepAlive) {
  const long long size = reply.file >= 0 ? static_cast<long long>(reply.fileSize)
                                         : static_cast<long long>(reply.body.size());
  std::string head = "HTTP/1.1 " + std::to_string(reply.status) + " " +
                     reasonPhrase(reply.status) + "\r\nContent-Type: " + reply.type +
                     "\r\nContent-Length: " + std::to_string(size) + "\r\nConnection: " +
                     (keepAlive ? "keep-alive" : "close") + "\r\n";
  if (reply.status == 405) head += "Allow: GET, HEAD, POST\r\n";
  head += "\r\n";
  if (!withBody) return connection.sendAll(head, limits_.writeTimeout);
  if (reply.file < 0) return connection.sendAll(head + reply.body, limits_.writeTimeout);
  return connection.sendAll(head, limits_.writeTimeout) &&
         connection.sendFile(reply.file, reply.fileSize, limits_.writeTimeout);
}

YubHttpServer::Reply YubHttpServer::answer(const RequestHead& head, std::string body) {
  if (!isGetHeadOrPost(head.method)) return Reply(405, statusText(405));
  const RequestTarget target = splitTarget(head.target);
  const std::string path = percentDecode(target.path);
  const std::optional<std::string> file = fileInRoot(root_, path);
  if (!file) return Reply(404, statusText(404));

  if (hostscripts::isPageTemplate(*file)) {
    PageRequest page{head.method, systemText(path), systemText(percentDecode(target.query)),
                     head.header("Content-Type"), std::move(body)};
    PageResult result = pages_.run(platform::fromOsPath(*file), page);
    switch (result.outcome) {
      case PageResult::Outcome::Done: {
        Reply reply(200, std::move(result.output));
        reply.type = kPageOutputType;
        return reply;
      }
      case PageResult::Outcome::Failed:
        return Reply(500, "500 " + std::string(texts::kPageFailed) + target.path);
      case PageResult::Outcome::Stopped:
        return Reply(503, "503 " + std::string(texts::kPageStopped) + target.path);
      case PageResult::Outcome::TooLarge:
        return Reply(500, "500 " + std::string(texts::kPageTooLarge) + target.path);
      case PageResult::Outcome::Busy:
        return Reply(503, "503 " + std::string(texts::kPagesBusy));
    }
  }

  Reply reply;
  reply.file = ::open(file->c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
  struct stat st;
  if (reply.file < 0 || ::fstat(reply.file, &st) != 0 || !S_ISREG(st.st_mode))
    return Reply(404, statusText(404));
  reply.fileSize = st.st_size;
  reply.type = contentTypeOf(*file);
  return reply;
}

}  // namespace httpserver
