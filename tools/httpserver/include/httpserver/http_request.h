// An HTTP/1.x request head as it arrives on a connection, read within fixed limits, and the
// checks every request passes before it reaches the web root.
#pragma once
#include <cstddef>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace httpserver {

struct RequestHead {
  std::string method;  // as sent ("GET")
  // The path and query as sent ("/a/b.yubx?x=1"); of an absolute-form target
  // ("http://127.0.0.1:90/a/b.yubx?x=1") the part after its authority ("/" when none follows).
  std::string target;
  // The authority of an absolute-form target ("127.0.0.1:90"); "" for a target that is a path.
  std::string authority;
  int minorVersion = 1;  // HTTP/1.0 or HTTP/1.1
  std::vector<std::pair<std::string, std::string>> headers;  // in order, values trimmed

  // The first header of that name (any letter case); "" when there is none.
  std::string header(std::string_view name) const;
  // How many headers carry that name.
  std::size_t count(std::string_view name) const;
  // Whether the connection stays open after the answer: HTTP/1.1 unless "Connection: close",
  // HTTP/1.0 only with "Connection: keep-alive".
  bool keepAlive() const;
};

// Parses a head (the request line and the header lines, each ending in CR LF or a bare LF,
// without the empty line that ends the head). 0 when it is well formed; otherwise the status
// to answer: 400 for a malformed line (a CR anywhere but before a line's LF, an absolute
// target of another scheme than "http" or naming a user), 431 for more than maxHeaders header
// lines, 505 for a protocol other than HTTP/1.0 and HTTP/1.1.
int parseHead(std::string_view head, std::size_t maxHeaders, RequestHead& out);

// Whether a Host header (or an absolute target's authority) names this machine's loopback
// address: "localhost", "127.0.0.1" or "[::1]", with a port from 1 to 65535 or none. Any other name may be one that a web page rebound to the
// loopback address to reach this server from the browser, so it is not answered.
bool isLoopbackHost(std::string_view host);

// "OK", "Not Found", ... for the statuses this server answers; "" for others.
const char* reasonPhrase(int status);

}  // namespace httpserver
