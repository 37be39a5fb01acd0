// The per-process count of holds on module objects (see module_holds.h).
#include "platform/module_holds.h"

#include <map>
#include <mutex>

namespace platform {
namespace {

std::mutex g_lock;
std::map<const void*, int>& holds() {
  static auto* counts = new std::map<const void*, int>();  // lives to the process's end
  return *counts;
}

}  // namespace

void addModuleHold(const void* key) noexcept {
  std::lock_guard<std::mutex> hold(g_lock);
  try {
    ++holds()[key];
  } catch (...) {
    // No memory for the entry: the hold is not counted, and its release frees the module
    // as before.
  }
}

bool dropModuleHold(const void* key) noexcept {
  std::lock_guard<std::mutex> hold(g_lock);
  auto found = holds().find(key);
  if (found == holds().end()) return true;
  if (--found->second > 0) return false;
  holds().erase(found);
  return true;
}

}  // namespace platform
