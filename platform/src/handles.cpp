// Handle registry: one map behind one lock, ids counted up and never reused, so a stale id
// can never reach a later object.
#include "platform/handles.h"

#include <limits>
#include <mutex>
#include <shared_mutex>
#include <unordered_map>

namespace platform {
namespace {

struct Entry {
  HandleKind kind;
  void* object;
};

struct Registry {
  std::shared_mutex lock;
  std::unordered_map<int32_t, Entry> entries;
  int32_t lastId = 0;
};

Registry& registry() {
  static Registry r;
  return r;
}

}  // namespace

int32_t registerHandle(HandleKind kind, void* object) {
  if (!object) return 0;
  Registry& r = registry();
  std::unique_lock lock(r.lock);
  if (r.lastId == std::numeric_limits<int32_t>::max()) return 0;
  int32_t id = ++r.lastId;
  r.entries.emplace(id, Entry{kind, object});
  return id;
}

void* resolveHandle(int32_t id, HandleKind kind) {
  Registry& r = registry();
  std::shared_lock lock(r.lock);
  auto it = r.entries.find(id);
  return it != r.entries.end() && it->second.kind == kind ? it->second.object : nullptr;
}

bool releaseHandle(int32_t id, HandleKind kind) {
  Registry& r = registry();
  std::unique_lock lock(r.lock);
  auto it = r.entries.find(id);
  if (it == r.entries.end() || it->second.kind != kind) return false;
  r.entries.erase(it);
  return true;
}

}  // namespace platform
