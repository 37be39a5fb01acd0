// Reading request heads and the checks on them.
#include "httpserver/http_request.h"

#include <cctype>

namespace httpserver {
namespace {

bool sameNoCase(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i)
    if (std::tolower(static_cast<unsigned char>(a[i])) !=
        std::tolower(static_cast<unsigned char>(b[i])))
      return false;
  return true;
}

std::string_view trimmed(std::string_view text) {
  while (!text.empty() && (text.front() == ' ' || text.front() == '\t')) text.remove_prefix(1);
  while (!text.empty() && (text.back() == ' ' || text.back() == '\t')) text.remove_suffix(1);
  return text;
}

// A token character of a method or a header name (RFC 9110 "tchar").
bool isTokenChar(char c) {
  const auto u = static_cast<unsigned char>(c);
  if (std::isalnum(u)) return true;
  return std::string_view("!#$%&'*+-.^_`|~").find(c) != std::string_view::npos;
}

bool isToken(std::string_view text) {
  if (text.empty()) return false;
  for (char c : text)
    if (!isTokenChar(c)) return false;
  return true;
}

// Whether a comma-separated header value lists the option (any letter case).
bool listsOption(std::string_view value, std::string_view option) {
  while (!value.empty()) {
    const std::size_t comma = value.find(',');
    if (sameNoCase(trimmed(value.substr(0, comma)), option)) return true;
    if (comma == std::string_view::npos) break;
    value.remove_prefix(comma + 1);
  }
  return false;
}

// An absolute-form target ("http://127.0.0.1:90/a?x") leaves its path and query in target
// (without a path, as in "http://127.0.0.1:90?x", target starts with the query or is empty)
// and its authority in authority; a target that is a path is left as it is. 400 for another
// scheme, an empty authority or one naming a user.
int splitAbsoluteTarget(std::string_view& target, std::string_view& authority) {
  const std::size_t colon = target.find(':');
  const std::size_t slash = target.find('/');
  if (colon == std::string_view::npos || (slash != std::string_view::npos && slash < colon))
    return 0;
  if (!sameNoCase(target.substr(0, colon), "http") || target.substr(colon, 3) != "://")
    return 400;
  target.remove_prefix(colon + 3);
  const std::size_t end = target.find_first_of("/?#");
  authority = target.substr(0, end);
  if (authority.empty() || authority.find('@') != std::string_view::npos) return 400;
  target = end == std::string_view::npos ? std::string_view() : target.substr(end);
  return !target.empty() && target.front() == '#' ? 400 : 0;
}

int parseRequestLine(std::string_view line, RequestHead& out) {
  const std::size_t first = line.find(' ');
  const std::size_t second = first == std::string_view::npos ? first : line.find(' ', first + 1);
  if (second == std::string_view::npos || line.find(' ', second + 1) != std::string_view::npos)
    return 400;
  const std::string_view method = line.substr(0, first);
  std::string_view target = line.substr(first + 1, second - first - 1);
  const std::string_view version = line.substr(second + 1);
  if (!isToken(method) || target.empty()) return 400;
  for (char c : target)
    if (static_cast<unsigned char>(c) <= 0x20 || c == 0x7F) return 400;
  std::string_view authority;
  if (int status = splitAbsoluteTarget(target, authority); status != 0) return status;
  if (version.size() != 8 || version.substr(0, 5) != "HTTP/" || version[6] != '.' ||
      !std::isdigit(static_cast<unsigned char>(version[5])) ||
      !std::isdigit(static_cast<unsigned char>(version[7])))
    return 400;
  if (version[5] != '1' || (version[7] != '0' && version[7] != '1')) return 505;
  out.method = method;
  // An absolute target without a path asks for the root, as "/" would.
  out.target = authority.empty() || (!target.empty() && target.front() == '/')
                   ? std::string(target)
                   : "/" + std::string(target);
  out.authority = authority;
  out.minorVersion = version[7] - '0';
  return 0;
}

}  // namespace

std::string RequestHead::header(std::string_view name) const {
  for (const auto& [key, value] : headers)
    if (sameNoCase(key, name)) return value;
  return {};
}

std::size_t RequestHead::count(std::string_view name) const {
  std::size_t n = 0;
  for (const auto& entry : headers)
    if (sameNoCase(entry.first, name)) ++n;
  return n;
}

bool RequestHead::keepAlive() const {
  const std::string connection = header("Connection");
  if (minorVersion == 0) return listsOption(connection, "keep-alive");
  return !listsOption(connection, "close");
}

int parseHead(std::string_view head, std::size_t maxHeaders, RequestHead& out) {
  out = RequestHead{};
  // Lines end in LF, and the CR before it is dropped: clients that end lines in a bare LF
  // are answered too. A CR anywhere else is refused below.
  auto lineAt = [&head](std::size_t end) {
    std::string_view line = head.substr(0, end);
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    return line;
  };
  std::size_t end = head.find('\n');
  if (int status = parseRequestLine(lineAt(end), out); status != 0) return status;
  while (end != std::string_view::npos) {
    head.remove_prefix(end + 1);
    end = head.find('\n');
    const std::string_view line = lineAt(end);
    // A continued value (a line starting with a blank) is obsolete and refused.
    const std::size_t colon = line.find(':');
    if (colon == std::string_view::npos || !isToken(line.substr(0, colon))) return 400;
    const std::string_view value = trimmed(line.substr(colon + 1));
    for (char c : value)
      if (c == '\0' || c == '\r' || c == '\n') return 400;
    if (out.headers.size() == maxHeaders) return 431;
    out.headers.emplace_back(line.substr(0, colon), value);
  }
  return 0;
}

bool isLoopbackHost(std::string_view host) {
  std::string_view name = host;
  if (!name.empty() && name.front() == '[') {
    const std::size_t close = name.find(']');
    if (close == std::string_view::npos) return false;
    std::string_view rest = name.substr(close + 1);
    name = name.substr(0, close + 1);
    if (!rest.empty() && rest.front() != ':') return false;
    host = rest;
  } else {
    const std::size_t colon = name.find(':');
    host = colon == std::string_view::npos ? std::string_view() : name.substr(colon);
    name = name.substr(0, colon);
  }
  // What follows the name: nothing, or ":" and a port that can be connected to.
  if (!host.empty()) {
    host.remove_prefix(1);
    if (host.empty() || host.size() > 5) return false;
    unsigned port = 0;
    for (char c : host) {
      if (!std::isdigit(static_cast<unsigned char>(c))) return false;
      port = port * 10 + static_cast<unsigned>(c - '0');
    }
    if (port == 0 || port > 65535) return false;
  }
  return sameNoCase(name, "localhost") || name == "127.0.0.1" || name == "[::1]";
}

const char* reasonPhrase(int status) {
  switch (status) {
    case 100: return "Continue";
    case 200: return "OK";
    case 400: return "Bad Request";
    case 404: return "Not Found";
    case 405: return "Method Not Allowed";
    case 408: return "Request Timeout";
    case 411: return "Length Required";
    case 413: return "Content Too Large";
    case 421: return "Misdirected Request";
    case 431: return "Request Header Fields Too Large";
    case 500: return "Internal Server Error";
    case 501: return "Not Implemented";
    case 503: return "Service Unavailable";
    case 505: return "HTTP Version Not Supported";
    default: return "";
  }
}

}  // namespace httpserver
