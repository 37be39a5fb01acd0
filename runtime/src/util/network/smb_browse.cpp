// Reading the SMB browse list with libsmbclient: "smb://" lists the groups a master browser
// knows, "smb://GROUP" the computers of one group. No local daemon is needed; the client's
// own configuration (smb.conf, ~/.smb/smb.conf) says how names are resolved. Browse lists
// travel only over SMB1, so the connections of this reading (and only they) use it.
#include <libsmbclient.h>

#include <atomic>
#include <condition_variable>
#include <cstring>
#include <memory>
#include <mutex>
#include <thread>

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
// Readings never overlap (browseNetwork runs one at a time), so the library's process-wide
// state is never used by two threads at once.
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

// A reading runs on a thread of its own, so that a network that does not answer holds no
// caller past its deadline; a caller that comes while one runs waits for that one.
struct Reading {
  std::mutex lock;
  std::condition_variable done;
  std::atomic<bool> finished{false};
  std::vector<Entry> entries;
};

std::mutex gReadingLock;
std::shared_ptr<Reading> gReading;

}  // namespace

std::vector<Entry> browseNetwork(std::chrono::milliseconds deadline) noexcept {
  try {
    std::shared_ptr<Reading> reading;
    {
      std::lock_guard<std::mutex> hold(gReadingLock);
      if (gReading && !gReading->finished) {
        reading = gReading;
      } else {
        reading = std::make_shared<Reading>();
        gReading = reading;
        std::thread([reading] {
          std::vector<Entry> entries;
          try {
            entries = browse();
          } catch (...) {
          }
          std::lock_guard<std::mutex> hold(reading->lock);
          reading->entries = std::move(entries);
          reading->finished = true;
          reading->done.notify_all();
        }).detach();
      }
    }
    std::unique_lock<std::mutex> hold(reading->lock);
    if (!reading->done.wait_for(hold, deadline, [&] { return reading->finished.load(); })) return {};
    return reading->entries;
  } catch (...) {
    return {};
  }
}

}  // namespace util::neighbours
