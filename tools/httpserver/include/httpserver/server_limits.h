// What one client may ask of the local server. Any program on the machine can connect, so
// every request is bounded in size and time, and a slow or idle client holds only its own
// connection's thread.
#pragma once
#include <chrono>
#include <cstddef>

namespace httpserver {

struct ServerLimits {
  using Duration = std::chrono::milliseconds;
  // A request head (request line and headers) larger than this is answered 431: browsers
  // send a few kilobytes at most, and 16 KiB holds any cookie the web root's pages set.
  std::size_t headBytes = 16 * 1024;
  // More header lines than this are answered 431 (a browser sends about twenty).
  std::size_t headerCount = 100;
  // A body larger than this is answered 413 before it is read: the pages take form posts,
  // and 8 MiB bounds what several clients at once can make the server hold.
  std::size_t bodyBytes = std::size_t{8} << 20;
  // A request must arrive whole (head and body) within this time of its first byte; a
  // client trickling its bytes is answered 408 then and loses its connection.
  Duration readTimeout{10'000};
  // A connection with no request started for this long is answered 408 and closed (also a
  // new one), so that a request sent that moment is answered too.
  Duration idleTimeout{5'000};
  // An answer whose bytes the client does not take for this long ends the connection.
  Duration writeTimeout{10'000};
  // A page template running longer than this is stopped through its thread's stop request
  // and answered 503; a page waiting this long for a page thread is answered 503 too.
  Duration pageTime{10'000};
  // Pages run at once, each on a page thread of its own, taking turns on the script lock: a
  // page looping until its time runs out holds one of them, and the other clients' pages go
  // on in the others. A page finding every page thread busy waits up to pageTime for one.
  int pageThreads = 4;
  // A page printing more than this is stopped and answered 500: a page printing in a loop
  // would otherwise fill hundreds of megabytes before its time runs out.
  std::size_t pageOutputBytes = std::size_t{16} << 20;
  // Connections served at once, each by its own thread. A new connection past it takes the
  // place of the one that has waited longest for a request (idle, or its request still
  // arriving; never one whose request has come whole), which is closed, its client answered
  // 503 (a request it sends that moment gets that answer): idle or slow
  // clients, however many, cannot keep out a client that sends its request. Only when every
  // connection is being answered, or holds a whole request, for a second is a new one
  // answered 503.
  int connections = 256;
};

}  // namespace httpserver
