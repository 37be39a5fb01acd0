// gethostname and getaddrinfo, IPv4 only. A lookup runs on a thread of its own
// (platform/aside_call.h): the resolver may wait on name servers for many seconds, and the
// caller must be able to give up.
#include "platform/host_names.h"

#include <arpa/inet.h>
#include <netdb.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <climits>
#include <cstdio>
#include <memory>

#include "platform/aside_call.h"

namespace sys {
namespace {

std::vector<std::string> lookUp(const std::string& name) {
  std::vector<std::string> addresses;
  addrinfo hints{};
  hints.ai_family = AF_INET;
  hints.ai_socktype = SOCK_STREAM;  // one answer per address, not one per socket type
  addrinfo* answer = nullptr;
  if (::getaddrinfo(name.c_str(), nullptr, &hints, &answer) != 0) return addresses;
  for (const addrinfo* a = answer; a != nullptr; a = a->ai_next) {
    if (a->ai_family != AF_INET || a->ai_addrlen < sizeof(sockaddr_in)) continue;
    const auto* in = reinterpret_cast<const sockaddr_in*>(a->ai_addr);
    const auto* b = reinterpret_cast<const unsigned char*>(&in->sin_addr.s_addr);
    char text[16];
    std::snprintf(text, sizeof text, "%u.%u.%u.%u", b[0], b[1], b[2], b[3]);
    if (std::find(addresses.begin(), addresses.end(), text) == addresses.end())
      addresses.emplace_back(text);
  }
  ::freeaddrinfo(answer);
  return addresses;
}

}  // namespace

std::string hostName() {
  char name[HOST_NAME_MAX + 1] = {};
  if (::gethostname(name, sizeof name - 1) != 0) return {};
  return name;
}

std::vector<std::string> resolveIPv4(const std::string& name) {
  if (name.empty()) return {};
  // The answer lives as long as the lookup: a lookup given up on still writes it.
  auto addresses = std::make_shared<std::vector<std::string>>();
  bool stopped = false;
  // Nothing cancels a resolver's lookup: on a stop the caller goes on at once.
  const platform::AsideEnd end = platform::runAside(
      [addresses, name] { *addresses = lookUp(name); }, {}, nullptr, stopped,
      std::chrono::milliseconds::zero());
  if (end == platform::AsideEnd::Abandoned) return {};
  return std::move(*addresses);
}

}  // namespace sys
