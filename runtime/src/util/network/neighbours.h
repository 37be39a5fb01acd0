// The network neighbourhood: the computers and groups of the browse list around this host.
// The services library reads the list (SMB browsing through libsmbclient); the utility module
// keeps the entries "Util::enumNeighbours" lists.
#pragma once
#include <chrono>
#include <string>
#include <vector>

namespace util::neighbours {

// What a browse-list entry stands for. Groups and computers hold further entries (containers);
// shares and the rest are no neighbours.
enum class Kind { Group, Computer, Other };

struct Entry {
  Kind kind = Kind::Other;
  std::string name;  // as the network gives it (UTF-8)
};

// The names "Util::enumNeighbours" lists, in the order of the entries: every group and
// computer that has a name; a name that begins with two backslashes ("\\HOST") loses them.
std::vector<std::string> namesOf(const std::vector<Entry>& entries);

// The entries of the browse list, read by the services library (browseNetwork) in a child
// process: each group followed by its computers, in the order the network gives them; empty
// at once when no network interface is up, and empty when nothing answers within the
// deadline or the calling thread's wait check says it must stop (platform::stopRequestedInWait).
std::vector<Entry> browseNetwork(std::chrono::milliseconds deadline) noexcept;

// Bounds of one reading of the browse list: a network that does not answer gives an empty
// list within kDeadline, and no list is longer than kMaxEntries.
inline constexpr std::chrono::milliseconds kDeadline{5000};
inline constexpr std::size_t kMaxEntries = 1024;

}  // namespace util::neighbours
