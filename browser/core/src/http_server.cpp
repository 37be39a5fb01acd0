// Finding the local HTTP server by a request to its port, and starting it through the
// runtime's spawner (compiled into the browser too).
#include "browser/core/http_server.h"

#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <poll.h>
#include <signal.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cerrno>
#include <optional>

#include "platform/gbk.h"
#include "platform/ospath.h"
#include "platform/spawn.h"
#include "platform/whole_file.h"

namespace browser {
namespace {

using Clock = std::chrono::steady_clock;

// The milliseconds left until the deadline, at least 0.
int millisecondsLeft(Clock::time_point deadline) {
  // After the deadline the difference is negative; it is clamped to 0, so a poll given it returns
  // at once.
  const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now());
  return left.count() > 0 ? int(left.count()) : 0;
}

// A socket that closes itself.
class Socket {
public:
  // Non-blocking, so connect, send and recv never block; each wait happens in poll, bounded by the
  // deadline. fd_ is negative when the socket cannot be made.
  Socket() : fd_(::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0)) {}
  ~Socket() {
    if (fd_ >= 0) ::close(fd_);
  }
  // Copying is deleted so that each descriptor is closed exactly once.
  Socket(const Socket&) = delete;
  Socket& operator=(const Socket&) = delete;
  int fd() const { return fd_; }

private:
  int fd_;
};

// The status code of an HTTP answer's first line; -1 when it is none.
int statusOf(const std::string& answer) {
  // Example: "HTTP/1.1 404 Not Found" has its first blank at 8 and digits at 9 to 11, giving 404;
  // fewer than three characters after the blank, or a non-digit among them, gives -1.
  if (answer.compare(0, 5, "HTTP/") != 0) return -1;
  const std::size_t blank = answer.find(' ');
  if (blank == std::string::npos || blank + 4 > answer.size()) return -1;
  int status = 0;
  for (std::size_t i = blank + 1; i < blank + 4; ++i) {
    if (answer[i] < '0' || answer[i] > '9') return -1;
    status = status * 10 + (answer[i] - '0');
  }
  return status;
}

}  // namespace

LocalServer probeLocalServer(int port, const std::string& homeFile,
                             std::chrono::milliseconds timeout) {
  // One deadline covers connecting, sending and receiving together, so the whole probe takes at
  // most `timeout`.
  const Clock::time_point deadline = Clock::now() + timeout;
  Socket socket;
  // A socket that cannot be made counts as something else holding the port, so ensureHttpServer
  // starts nothing.
  if (socket.fd() < 0) return LocalServer::kOther;
  sockaddr_in address{};
  address.sin_family = AF_INET;
  address.sin_port = htons(uint16_t(port));
  address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  if (::connect(socket.fd(), reinterpret_cast<sockaddr*>(&address), sizeof address) != 0) {
    // An immediate refusal means nothing listens; EINPROGRESS means the non-blocking connect is
    // still pending and is finished below.
    if (errno == ECONNREFUSED) return LocalServer::kNone;
    if (errno != EINPROGRESS) return LocalServer::kOther;
    pollfd wait{socket.fd(), POLLOUT, 0};
    // A poll timeout (0) and a poll error (-1) both count as kOther.
    if (::poll(&wait, 1, millisecondsLeft(deadline)) != 1) return LocalServer::kOther;
    int error = 0;
    socklen_t size = sizeof error;
    ::getsockopt(socket.fd(), SOL_SOCKET, SO_ERROR, &error, &size);
    if (error == ECONNREFUSED) return LocalServer::kNone;
    if (error != 0) return LocalServer::kOther;
  }

  // "Connection: close" asks the server to close after its answer, and that close is what ends the
  // read loop below.
  const std::string request = "GET /index.sca HTTP/1.1\r\nHost: 127.0.0.1:" +
                              std::to_string(port) + "\r\nConnection: close\r\n\r\n";
  for (std::size_t sent = 0; sent < request.size();) {
    // MSG_NOSIGNAL keeps a closed peer from raising SIGPIPE, so the failure comes back as -1; a
    // partial send resumes from `sent`.
    const ssize_t n = ::send(socket.fd(), request.data() + sent, request.size() - sent, MSG_NOSIGNAL);
    if (n > 0) {
      sent += std::size_t(n);
      continue;
    }
    // A zero return, EAGAIN or EINTR waits until the socket is writable again and retries; any
    // other error gives up.
    if (n < 0 && errno != EAGAIN && errno != EINTR) return LocalServer::kOther;
    pollfd wait{socket.fd(), POLLOUT, 0};
    if (::poll(&wait, 1, millisecondsLeft(deadline)) != 1) return LocalServer::kOther;
  }

  std::string expected;
  // When the home file cannot be read, `expected` stays empty and only a 404 answer marks the
  // server as ours.
  const bool haveHome = platform::readWholeFile(homeFile, expected);
  // The answer is read until the server closes the connection (bounded by what the home
  // page's answer can be: a head and the file).
  const std::size_t limit = expected.size() + 64 * 1024;
  std::string answer;
  char buffer[16 * 1024];
  for (;;) {
    const ssize_t n = ::recv(socket.fd(), buffer, sizeof buffer, 0);
    if (n > 0) {
      answer.append(buffer, std::size_t(n));
      // An answer past the limit cannot be the home page's answer, so it is rejected without
      // reading further.
      if (answer.size() > limit) return LocalServer::kOther;
      continue;
    }
    // A zero return from recv is the server closing the connection: the whole answer is in.
    if (n == 0) break;
    if (errno == EINTR) continue;
    if (errno != EAGAIN) return LocalServer::kOther;
    pollfd wait{socket.fd(), POLLIN, 0};
    if (::poll(&wait, 1, millisecondsLeft(deadline)) != 1) return LocalServer::kOther;
  }
  // The body starts after the first blank line; an answer without one is not HTTP and counts as
  // kOther.
  const std::size_t body = answer.find("\r\n\r\n");
  if (body == std::string::npos) return LocalServer::kOther;
  const int status = statusOf(answer);
  if (!haveHome) return status == 404 ? LocalServer::kOurs : LocalServer::kOther;
  // The rest of the answer after the head must equal the file byte for byte, so extra trailing
  // bytes also give kOther.
  return status == 200 && answer.compare(body + 4, std::string::npos, expected) == 0
             ? LocalServer::kOurs
             : LocalServer::kOther;
}

std::vector<std::string> httpServerCommand(const std::string& programFolder, int port,
                                           pid_t parent) {
  // Example: port 90 with no parent gives just folder + "/yubHttpServer"; port 8080 with parent
  // 1234 appends "--port", "8080", "--parent", "1234".
  std::vector<std::string> argv{programFolder + "/yubHttpServer"};
  if (port != kLocalServerPort) {
    argv.push_back("--port");
    argv.push_back(std::to_string(port));
  }
  if (parent > 0) {
    argv.push_back("--parent");
    argv.push_back(std::to_string(parent));
  }
  return argv;
}

pid_t startProcess(const std::vector<std::string>& argv) {
  if (argv.empty()) return -1;
  // An argv[0] that has no operating-system path, or maps to an empty one, starts nothing and
  // gives -1.
  std::optional<std::string> osPath = platform::osPathFor(argv[0]);
  if (!osPath || osPath->empty()) return -1;
  std::vector<std::string> osArgv{*osPath};
  osArgv.insert(osArgv.end(), argv.begin() + 1, argv.end());
  return sys::startDetached(std::move(osArgv));
}

bool processEnded(pid_t child, std::chrono::milliseconds timeout) {
  // Ids of 0 or below are never waited on and read as not ended.
  return child > 0 && sys::waitReaped(child, timeout);
}

void endProcess(pid_t child) {
  // A child that has already been collected is not signalled.
  if (child <= 0 || sys::waitReaped(child, std::chrono::milliseconds(0))) return;
  ::kill(child, SIGTERM);
  // After SIGTERM it waits up to ten seconds for the child to be collected, then returns either
  // way.
  sys::waitReaped(child, std::chrono::seconds(10));
}

std::string homePageFile(const std::string& programFolder) {
  std::string folder = programFolder;
  while (!folder.empty() && (folder.back() == '/' || folder.back() == '\\')) folder.pop_back();
  const std::size_t slash = platform::gbk::lastSeparator(folder);
  const std::string root = (slash == std::string::npos ? std::string() : folder.substr(0, slash)) +
                           "/wwwroot/index.sca";
  // When no operating-system path can be made, the unconverted path is returned.
  return platform::osPathFor(root).value_or(root);
}

ServerStart ensureHttpServer(const std::string& programFolder, int port) {
  ServerStart start;
  // The probe uses its default two-second timeout, and only kNone starts a child, so `child` stays
  // 0 otherwise; no parent is passed, so the command carries no "--parent".
  start.found = probeLocalServer(port, homePageFile(programFolder));
  if (start.found == LocalServer::kNone)
    start.child = startProcess(httpServerCommand(programFolder, port));
  return start;
}

}  // namespace browser
