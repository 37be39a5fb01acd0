// Host name, name resolution and the network neighbourhood (IPv4 addresses as
// "a.b.c.d").
#include <string>

#include "platform/blocking_region.h"
#include "platform/host_names.h"
#include "services/services.h"
#include "util/family.h"
#include "util/handler.h"
#include "util/network/neighbours.h"
#include "util/result_list.h"
#include "util/text/os_text.h"

namespace util {
namespace {

uint8_t getHostName(YUB_IEntry*, YUB_CallRecord* r) noexcept {
  if (r->argc != 0) return 0;
  if (noResultWanted(r)) return 1;
  return guarded([&]() -> uint8_t { return answerText(r, ostext::fromOs(sys::hostName())); });
}

// The IPv4 addresses of a name (see sys::resolveIPv4: the wait check at each slice, empty for
// a thread that must stop), with the thread's script lock let go meanwhile.
std::vector<std::string> resolvedLettingGo(const std::string& name) {
  platform::BlockingRegion region;
  return sys::resolveIPv4(name);
}

// The first IPv4 address of the name; the empty text when there is none.
uint8_t domainToIp(YUB_IEntry*, YUB_CallRecord* r) noexcept {
  if (!argsAre(r, 1)) return 0;
  if (noResultWanted(r)) return 1;
  if (!r->argv[0]->isString()) return 0;
  return guarded([&]() -> uint8_t {
    const std::optional<std::string> name = ostext::toOs(stringOf(r->argv[0]));
    const std::vector<std::string> addresses =
        name ? resolvedLettingGo(*name) : std::vector<std::string>();
    return answerText(r, addresses.empty() ? std::string() : addresses.front());
  });
}

// The IPv4 addresses of this host's own name, in the resolver's order.
uint8_t enumLocalIps(YUB_IEntry*, YUB_CallRecord* r) noexcept {
  if (r->argc != 0) return 0;
  if (noResultWanted(r)) return 1;
  return guarded(
      [&]() -> uint8_t { return answerTextList(r, resolvedLettingGo(sys::hostName())); });
}

// The computers and groups of the SMB browse list around this host (empty when no network
// interface is up, the network does not answer within the deadline, the calling thread must
// stop, or the services library cannot be loaded). The thread's script lock is let go while
// the list is read.
uint8_t enumNeighbours(YUB_IEntry*, YUB_CallRecord* r) noexcept {
  if (r->argc != 0) return 0;
  if (noResultWanted(r)) return 1;
  return guarded([&]() -> uint8_t {
    const runtime::services::Table* services = runtime::services::table();
    std::vector<neighbours::Entry> entries;
    if (services != nullptr) {
      platform::BlockingRegion region;
      entries = services->browseNetwork(neighbours::kDeadline);
    }
    std::vector<std::string> names;
    for (std::string& name : neighbours::namesOf(entries))
      names.push_back(ostext::fromOs(name));
    return answerTextList(r, names);
  });
}

constexpr Row kRows[] = {
    {"Util::getHostName", &getHostName},
    {"Util::domainToIp", &domainToIp},
    {"Util::enumLocalIps", &enumLocalIps},
    {"Util::enumNeighbours", &enumNeighbours},
};

}  // namespace

std::vector<std::string> neighbours::namesOf(const std::vector<Entry>& entries) {
  std::vector<std::string> names;
  for (const Entry& entry : entries) {
    if (entry.kind == Kind::Other) continue;
    std::string name = entry.name;
    if (name.rfind("\\\\", 0) == 0) name.erase(0, 2);
    if (!name.empty()) names.push_back(std::move(name));
  }
  return names;
}

std::span<const Row> networkRows() { return kRows; }

}  // namespace util
