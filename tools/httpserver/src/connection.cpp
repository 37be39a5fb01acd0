// Socket reads and writes with deadlines.
#include "httpserver/connection.h"

#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>

namespace httpserver {
namespace {

int millisecondsUntil(Connection::Clock::time_point deadline) {
  const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
      deadline - Connection::Clock::now());
  return left.count() <= 0 ? 0 : static_cast<int>(std::min<long long>(left.count(), 1 << 30));
}

// Waits for the socket to become readable (POLLIN) or writable (POLLOUT); false on timeout.
bool waitFor(int fd, short events, int milliseconds) {
  pollfd p{fd, events, 0};
  while (true) {
    const int n = ::poll(&p, 1, milliseconds);
    if (n >= 0) return n > 0;
    if (errno != EINTR) return false;
  }
}

constexpr std::size_t kReceivePiece = 16 * 1024;

}  // namespace

Connection::Read Connection::fill(Clock::time_point deadline) {
  if (!waitFor(fd_, POLLIN, millisecondsUntil(deadline))) return Read::TimedOut;
  if (gate_ != nullptr && !gate_->beforeTake()) return Read::Closed;
  char piece[kReceivePiece];
  Read read = Read::Ok;
  while (true) {
    const ssize_t n = ::recv(fd_, piece, sizeof piece, MSG_DONTWAIT);
    if (n > 0) {
      buffer_.append(piece, static_cast<std::size_t>(n));
      break;
    }
    if (n < 0 && errno == EINTR) continue;
    if (n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)) break;
    read = Read::Closed;
    break;
  }
  if (gate_ != nullptr) gate_->afterTake(holdsWholeRequest());
  return read;
}

bool Connection::holdsWholeRequest() const {
  std::size_t start = 0;  // past the empty lines a client may send between requests
  while (start < buffer_.size() && (buffer_[start] == '\n' || buffer_[start] == '\r')) ++start;
  std::size_t end = std::string::npos;  // the first byte after the head's empty line
  for (std::size_t at = buffer_.find('\n', start); at != std::string::npos;
       at = buffer_.find('\n', at + 1)) {
    std::size_t next = at + 1;
    if (next < buffer_.size() && buffer_[next] == '\r') ++next;
    if (next < buffer_.size() && buffer_[next] == '\n') {
      end = next + 1;
      break;
    }
  }
  if (end == std::string::npos) return false;
  // The body's length: the first Content-Length line's number (0 without one).
  static constexpr std::string_view kLength = "content-length:";
  for (std::size_t line = start; line < end;) {
    const std::size_t lineEnd = buffer_.find('\n', line);
    std::string_view text(buffer_.data() + line, lineEnd - line);
    line = lineEnd + 1;
    if (text.size() < kLength.size()) continue;
    bool named = true;
    for (std::size_t i = 0; i < kLength.size() && named; ++i)
      named = (text[i] | 0x20) == kLength[i];
    if (!named) continue;
    std::size_t length = 0;
    for (char c : text.substr(kLength.size())) {
      if (c == ' ' || c == '\t' || c == '\r') continue;
      if (c < '0' || c > '9' || length > (std::size_t{1} << 40)) return true;
      length = length * 10 + static_cast<std::size_t>(c - '0');
    }
    return buffer_.size() - end >= length;
  }
  return true;
}

Connection::Read Connection::awaitRequest(Clock::time_point deadline) {
  while (true) {
    std::size_t blank = 0;
    while (blank < buffer_.size()) {
      if (buffer_[blank] == '\n')
        ++blank;
      else if (buffer_[blank] == '\r' && blank + 1 < buffer_.size() && buffer_[blank + 1] == '\n')
        blank += 2;
      else
        break;
    }
    buffer_.erase(0, blank);
    // A CR alone may still be the start of an empty line.
    if (!buffer_.empty() && buffer_ != "\r") return Read::Ok;
    if (Read r = fill(deadline); r != Read::Ok) return r;
  }
}

Connection::Read Connection::readHead(std::size_t maxBytes, Clock::time_point deadline,
                                      std::string& head) {
  std::size_t searched = 0;
  while (true) {
    // The empty line: a line end (LF, or CR LF) followed by another.
    for (std::size_t end = buffer_.find('\n', searched); end != std::string::npos;
         end = buffer_.find('\n', end + 1)) {
      std::size_t next = end + 1;
      if (next < buffer_.size() && buffer_[next] == '\r') ++next;
      if (next >= buffer_.size()) break;  // the line after is still to come
      if (buffer_[next] != '\n') continue;
      const std::size_t length = end > 0 && buffer_[end - 1] == '\r' ? end - 1 : end;
      if (length > maxBytes) return Read::TooLarge;
      head.assign(buffer_, 0, length);
      buffer_.erase(0, next + 1);
      return Read::Ok;
    }
    // A CR with a byte after it that is no LF ends no line: the head is malformed now.
    for (std::size_t cr = buffer_.find('\r', searched); cr != std::string::npos;
         cr = buffer_.find('\r', cr + 1))
      if (cr + 1 < buffer_.size() && buffer_[cr + 1] != '\n') return Read::Malformed;
    if (buffer_.size() > maxBytes + 4) return Read::TooLarge;
    searched = buffer_.size() < 2 ? 0 : buffer_.size() - 2;
    if (Read r = fill(deadline); r != Read::Ok) return r;
  }
}

Connection::Read Connection::readBody(std::size_t length, Clock::time_point deadline,
                                      std::string& body) {
  while (buffer_.size() < length)
    if (Read r = fill(deadline); r != Read::Ok) return r;
  body.assign(buffer_, 0, length);
  buffer_.erase(0, length);
  return Read::Ok;
}

bool Connection::sendAll(std::string_view data, std::chrono::milliseconds stall) {
  while (!data.empty()) {
    const ssize_t n = ::send(fd_, data.data(), data.size(), MSG_NOSIGNAL | MSG_DONTWAIT);
    if (n > 0) {
      data.remove_prefix(static_cast<std::size_t>(n));
      continue;
    }
    if (n < 0 && errno == EINTR) continue;
    if (n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)) {
      if (!waitFor(fd_, POLLOUT, static_cast<int>(stall.count()))) return false;
      continue;
    }
    return false;
  }
  return true;
}

bool Connection::sendFile(int file, off_t size, std::chrono::milliseconds stall) {
  constexpr std::size_t kPiece = 64 * 1024;
  std::string piece(kPiece, '\0');
  off_t at = 0;
  while (at < size) {
    const std::size_t want =
        static_cast<std::size_t>(std::min<off_t>(static_cast<off_t>(kPiece), size - at));
    const ssize_t n = ::pread(file, piece.data(), want, at);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return false;
    if (!sendAll(std::string_view(piece.data(), static_cast<std::size_t>(n)), stall)) return false;
    at += n;
  }
  return true;
}

void Connection::finishWriting() {
  ::shutdown(fd_, SHUT_WR);
  // At most a second and a few megabytes: enough for a client to read the answer of a
  // refused upload, not enough to hold the thread.
  constexpr std::size_t kDrainBytes = std::size_t{4} << 20;
  const Clock::time_point deadline = Clock::now() + std::chrono::seconds(1);
  std::size_t drained = 0;
  char piece[kReceivePiece];
  while (drained < kDrainBytes && waitFor(fd_, POLLIN, millisecondsUntil(deadline))) {
    const ssize_t n = ::recv(fd_, piece, sizeof piece, MSG_DONTWAIT);
    if (n < 0 && (errno == EINTR || errno == EAGAIN)) continue;
    if (n <= 0) return;
    drained += static_cast<std::size_t>(n);
  }
}

}  // namespace httpserver
