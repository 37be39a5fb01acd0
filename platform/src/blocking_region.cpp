// The calling thread's registered locks and the regions that let go of them.
#include "platform/blocking_region.h"

#include <algorithm>
#include <utility>
#include <vector>

namespace platform {
namespace {

thread_local std::vector<ReleasableLock*> tHeld;

}  // namespace

struct BlockingRegion::Held {
  std::vector<std::pair<ReleasableLock*, int>> locks;
};

void noteHeld(ReleasableLock* lock) noexcept {
  try {
    tHeld.push_back(lock);
  } catch (...) {
    // Without memory the lock simply stays held through later waits.
  }
}

void noteReleased(ReleasableLock* lock) noexcept {
  auto at = std::find(tHeld.rbegin(), tHeld.rend(), lock);
  if (at != tHeld.rend()) tHeld.erase(std::next(at).base());
}

BlockingRegion::BlockingRegion() noexcept : held_(nullptr) {
  if (tHeld.empty()) return;
  try {
    held_ = new Held;
    std::vector<ReleasableLock*> locks = std::move(tHeld);
    tHeld.clear();
    // Innermost first, so a lock taken under another is never waited for while held.
    for (auto lock = locks.rbegin(); lock != locks.rend(); ++lock)
      held_->locks.emplace_back(*lock, (*lock)->releaseAll());
  } catch (...) {
    held_ = nullptr;
  }
}

BlockingRegion::~BlockingRegion() {
  if (held_ == nullptr) return;
  std::vector<ReleasableLock*> order;
  for (auto lock = held_->locks.rbegin(); lock != held_->locks.rend(); ++lock) {
    lock->first->retake(lock->second);
    order.push_back(lock->first);
  }
  // Locks taken inside the region (and still held) stay registered after the old ones.
  order.insert(order.end(), tHeld.begin(), tHeld.end());
  tHeld = std::move(order);
  delete held_;
}

void yieldHeldLocks() noexcept { BlockingRegion region; }

}  // namespace platform
