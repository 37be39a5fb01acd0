// Reading the SMB browse list with libsmbclient: "smb://" lists the groups a master browser
// knows, "smb://GROUP" the computers of one group. No local daemon is needed; the client's
// own configuration (smb.conf, ~/.smb/smb.conf) says how names are resolved. Browse lists
// travel only over SMB1, so the connections of this reading (and only they) use it.
//
// The library is used only in a child process made for each reading: it ends the process it
// runs in when it finds no network interface (exit(1) in its interface probe), may wait on
// the network longer than a caller can, and keeps process-wide state. The child hands the
// entries back through a pipe; the caller waits for them in slices with the wait check and
// ends the child at the deadline or when the caller must stop, so nothing the library does
// can end or hold the program that asked.
#include <fcntl.h>
#include <ifaddrs.h>
#include <libsmbclient.h>
#include <net/if.h>
#include <poll.h>
#include <signal.h>
#include <sys/prctl.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "platform/thread_stop.h"
#include "util/network/neighbours.h"

namespace util::neighbours {
namespace {

// Anonymous: a browse list asks for no account.
void anonymous(SMBCCTX*, const char*, const char*, char*, int, char* user, int userLength,
               char* password, int passwordLength) {
  if (userLength > 0) user[0] = '\0';
  if (passwordLength > 0) password[0] = '\0';
}

// libsmbclient's own messages stay out of the program's output.
void quiet(void*, int, const char*) {}

Kind kindOf(unsigned int type) {
  switch (type) {
    case SMBC_WORKGROUP: return Kind::Group;
    case SMBC_SERVER: return Kind::Computer;
    default: return Kind::Other;
  }
}

// The entries of one address, appended; false when it cannot be listed.
bool listInto(SMBCCTX* context, const std::string& url, std::vector<Entry>& out) {
  SMBCFILE* folder = smbc_getFunctionOpendir(context)(context, url.c_str());
  if (folder == nullptr) return false;
  while (out.size() < kMaxEntries) {
    const smbc_dirent* entry = smbc_getFunctionReaddir(context)(context, folder);
    if (entry == nullptr) break;
    out.push_back({kindOf(entry->smbc_type), std::string(entry->name)});
  }
  smbc_getFunctionClosedir(context)(context, folder);
  return true;
}

std::string groupUrl(const std::string& group) {
  std::string source = group;
  std::vector<char> encoded(group.size() * 3 + 1);
  smbc_urlencode(encoded.data(), source.data(), static_cast<int>(encoded.size()));
  return "smb://" + std::string(encoded.data());
}

// One reading: each group, followed by its computers, in the order the network gives them.
// Runs only in the reading's child process.
std::vector<Entry> browse() {
  SMBCCTX* context = smbc_new_context();
  if (context == nullptr) return {};
  smbc_setDebug(context, 0);
  smbc_setLogCallback(context, nullptr, &quiet);
  smbc_setFunctionAuthDataWithContext(context, &anonymous);
  smbc_setOptionProtocols(context, "NT1", "NT1");
  // Each network operation (a name query, a connection, a request) gives up after this long.
  smbc_setTimeout(context, 2000);
  std::vector<Entry> entries;
  if (smbc_init_context(context) != nullptr) {
    std::vector<Entry> groups;
    listInto(context, "smb://", groups);
    for (const Entry& group : groups) {
      if (entries.size() >= kMaxEntries) break;
      entries.push_back(group);
      if (group.kind == Kind::Group && !group.name.empty())
        listInto(context, groupUrl(group.name), entries);
    }
    smbc_free_context(context, 1);
  } else {
    smbc_free_context(context, 0);
  }
  if (entries.size() > kMaxEntries) entries.resize(kMaxEntries);
  return entries;
}

// Whether the library's interface probe finds an interface: one that is up, has an IPv4 or
// IPv6 address and netmask, and is a broadcast, loopback or point-to-point one (with its far
// address). Without one the library ends its process, and no neighbour could answer anyway.
bool anyInterfaceToProbe() {
  ifaddrs* list = nullptr;
  if (::getifaddrs(&list) != 0) return false;
  bool found = false;
  for (const ifaddrs* i = list; i != nullptr && !found; i = i->ifa_next) {
    if (i->ifa_addr == nullptr || i->ifa_netmask == nullptr || (i->ifa_flags & IFF_UP) == 0)
      continue;
    const int family = i->ifa_addr->sa_family;
    if (family != AF_INET && family != AF_INET6) continue;
    found = (i->ifa_flags & (IFF_BROADCAST | IFF_LOOPBACK)) != 0 ||
            ((i->ifa_flags & IFF_POINTOPOINT) != 0 && i->ifa_dstaddr != nullptr);
  }
  ::freeifaddrs(list);
  return found;
}

// The entries as the child hands them over: a kind byte, the name, a zero byte, each.
std::string encoded(const std::vector<Entry>& entries) {
  std::string bytes;
  for (const Entry& entry : entries) {
    bytes += entry.kind == Kind::Group ? 'G' : entry.kind == Kind::Computer ? 'C' : 'O';
    bytes += entry.name;
    bytes += '\0';
  }
  return bytes;
}

std::vector<Entry> decoded(const std::string& bytes) {
  std::vector<Entry> entries;
  for (std::size_t at = 0; at < bytes.size() && entries.size() < kMaxEntries;) {
    const std::size_t end = bytes.find('\0', at);
    if (end == std::string::npos) break;
    const char kind = bytes[at];
    entries.push_back({kind == 'G' ? Kind::Group : kind == 'C' ? Kind::Computer : Kind::Other,
                       bytes.substr(at + 1, end - at - 1)});
    at = end + 1;
  }
  return entries;
}

// The exit status of a child the library ended on its own (exit() from inside it).
constexpr int kEndedByTheLibrary = 3;
void endAtOnce() { ::_exit(kEndedByTheLibrary); }

// The child: the reading, its entries written to `out`, then the end. Its standard streams go
// to /dev/null (the library's messages are not the program's); it keeps no other descriptor
// of the program's (a pipe another thread waits to see closed would stay open with it); and
// an exit from inside the library leaves at once, without the handlers and buffers the
// program registered.
[[noreturn]] void readInChild(int out) {
  ::prctl(PR_SET_PDEATHSIG, SIGKILL);
  constexpr int kOut = STDERR_FILENO + 1;
  if (out != kOut) {
    if (::dup2(out, kOut) != kOut) ::_exit(1);
    out = kOut;
  }
  ::close_range(kOut + 1, ~0U, 0);
  const int null = ::open("/dev/null", O_RDWR);
  if (null >= 0)
    for (int fd : {STDIN_FILENO, STDOUT_FILENO, STDERR_FILENO}) ::dup2(null, fd);
  if (null > out) ::close(null);
  std::atexit(&endAtOnce);
  const std::string bytes = encoded(browse());
  for (std::size_t at = 0; at < bytes.size();) {
    const ssize_t n = ::write(out, bytes.data() + at, bytes.size() - at);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) ::_exit(1);
    at += static_cast<std::size_t>(n);
  }
  ::_exit(0);
}

}  // namespace

std::vector<Entry> browseNetwork(std::chrono::milliseconds deadline) noexcept {
  try {
    if (!anyInterfaceToProbe()) return {};
    int ends[2];
    if (::pipe2(ends, O_CLOEXEC) != 0) return {};
    // What this process buffers would be written twice if the child wrote it.
    std::fflush(nullptr);
    const pid_t child = ::fork();
    if (child == 0) readInChild(ends[1]);
    ::close(ends[1]);
    if (child < 0) {
      ::close(ends[0]);
      return {};
    }
    constexpr auto kSlice = std::chrono::milliseconds(50);
    const auto end = std::chrono::steady_clock::now() + deadline;
    std::string bytes;
    bool whole = false;
    for (;;) {
      const auto now = std::chrono::steady_clock::now();
      if (now >= end || platform::stopRequestedInWait()) break;
      pollfd ready{ends[0], POLLIN, 0};
      const auto wait = std::min<std::chrono::steady_clock::duration>(end - now, kSlice);
      const int n = ::poll(&ready, 1,
          static_cast<int>(std::chrono::ceil<std::chrono::milliseconds>(wait).count()));
      if (n < 0 && errno != EINTR) break;
      if (n <= 0) continue;
      char buffer[4096];
      const ssize_t got = ::read(ends[0], buffer, sizeof buffer);
      if (got == 0) {
        whole = true;
        break;
      }
      if (got < 0 && errno != EINTR && errno != EAGAIN) break;
      if (got > 0) bytes.append(buffer, static_cast<std::size_t>(got));
    }
    ::close(ends[0]);
    if (!whole) ::kill(child, SIGKILL);
    int status = 0;
    while (::waitpid(child, &status, 0) < 0 && errno == EINTR) {
    }
    if (!whole || !WIFEXITED(status) || WEXITSTATUS(status) != 0) return {};
    return decoded(bytes);
  } catch (...) {
    return {};
  }
}

}  // namespace util::neighbours
