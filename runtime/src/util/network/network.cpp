// Host name, name resolution and the network neighbourhood (IPv4 addresses as
// "a.b.c.d").
#include <string>

#include "platform/host_names.h"
#include "util/family.h"
#include "util/handler.h"
#include "util/result_list.h"
#include "util/text/os_text.h"

namespace util {
namespace {

uint8_t getHostName(YUB_IEntry*, YUB_CallRecord* r) noexcept {
  if (r->argc != 0) return 0;
  if (noResultWanted(r)) return 1;
  return guarded([&]() -> uint8_t { return answerText(r, ostext::fromOs(sys::hostName())); });
}

// The first IPv4 address of the name; the empty text when there is none.
uint8_t domainToIp(YUB_IEntry*, YUB_CallRecord* r) noexcept {
  if (!argsAre(r, 1)) return 0;
  if (noResultWanted(r)) return 1;
  if (!r->argv[0]->isString()) return 0;
  return guarded([&]() -> uint8_t {
    const std::optional<std::string> name = ostext::toOs(stringOf(r->argv[0]));
    const std::vector<std::string> addresses =
        name ? sys::resolveIPv4(*name) : std::vector<std::string>();
    return answerText(r, addresses.empty() ? std::string() : addresses.front());
  });
}

// The IPv4 addresses of this host's own name, in the resolver's order.
uint8_t enumLocalIps(YUB_IEntry*, YUB_CallRecord* r) noexcept {
  if (r->argc != 0) return 0;
  if (noResultWanted(r)) return 1;
  return guarded(
      [&]() -> uint8_t { return answerTextList(r, sys::resolveIPv4(sys::hostName())); });
}

// Linux has no enumeration of a network neighbourhood: the list of an enumeration that
// cannot be made, empty.
uint8_t enumNeighbours(YUB_IEntry*, YUB_CallRecord* r) noexcept {
  if (r->argc != 0) return 0;
  if (noResultWanted(r)) return 1;
  ObjectBuilder list;
  return list.answer(r);
}

constexpr Row kRows[] = {
    {"Util::getHostName", &getHostName},
    {"Util::domainToIp", &domainToIp},
    {"Util::enumLocalIps", &enumLocalIps},
    {"Util::enumNeighbours", &enumNeighbours},
};

}  // namespace

std::span<const Row> networkRows() { return kRows; }

}  // namespace util
