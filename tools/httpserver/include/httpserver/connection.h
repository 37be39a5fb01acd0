// One client connection's bytes: reads bounded by a deadline and a size, writes that give up
// when the client stops taking bytes. Nothing here waits without a time limit, so a thread
// serving a connection is always free again within the server's timeouts.
#pragma once
#include <sys/types.h>

#include <chrono>
#include <cstddef>
#include <string>
#include <string_view>

namespace httpserver {

class Connection {
public:
  using Clock = std::chrono::steady_clock;
  enum class Read { Ok, Closed, TimedOut, TooLarge, Malformed };

  explicit Connection(int fd) : fd_(fd) {}  // the socket stays the caller's to close

  // What the connection's owner learns of the bytes taken from the socket: asked before each
  // take (false: nothing is taken, and the read ends Closed), told after it whether the bytes
  // taken and not yet read now hold a whole request (holdsWholeRequest).
  class Gate {
  public:
    virtual bool beforeTake() = 0;
    virtual void afterTake(bool wholeRequest) = 0;

  protected:
    ~Gate() = default;
  };
  void setGate(Gate* gate) { gate_ = gate; }

  // Whether the bytes taken and not yet read hold a whole request: its head (after the empty
  // lines before it) and as much body as its Content-Length names (a head whose length is no
  // number counts as whole: it is refused as it is).
  bool holdsWholeRequest() const;

  // Waits until a request has begun (a byte is there beyond the empty lines, CR LF or LF, a
  // client may send between requests).
  Read awaitRequest(Clock::time_point deadline);
  // The head up to the empty line that ends it, without the line ends before and of that
  // line (CR LF or a bare LF each); TooLarge when maxBytes pass without it, Malformed as soon
  // as a CR is followed by anything but an LF (no line of a head could end there, so waiting
  // for the rest would only hold the connection until the read timeout).
  Read readHead(std::size_t maxBytes, Clock::time_point deadline, std::string& head);
  // Exactly length bytes of body.
  Read readBody(std::size_t length, Clock::time_point deadline, std::string& body);

  // False when the client took no byte for `stall`, or the connection failed.
  bool sendAll(std::string_view data, std::chrono::milliseconds stall);
  // size bytes of an open file from its start, in pieces; false as sendAll, or when the
  // file ends early.
  bool sendFile(int file, off_t size, std::chrono::milliseconds stall);

  // After an answer that ends the connection: stops sending and takes what the client still
  // sends for a moment, so that closing does not reset the connection before the client
  // has read the answer.
  void finishWriting();

private:
  Read fill(Clock::time_point deadline);

  int fd_;
  Gate* gate_ = nullptr;
  std::string buffer_;  // received, not yet taken
};

}  // namespace httpserver
