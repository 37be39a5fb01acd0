// The calling thread's registered locks and the regions that let go of them.
#include "platform/blocking_region.h"

#include <algorithm>
#include <utility>
#include <vector>

#include "platform/script_lock.h"

namespace platform {
namespace {

thread_local std::vector<ReleasableLock*> tHeld;

}  // namespace

struct BlockingRegion::Held {
  std::vector<std::pair<ReleasableLock*, int>> locks;
  bool opensLend = false;  // the script lock's lend, opened for the wait (script_lock.h)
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
  const bool opensLend = ScriptLock::instance().openLendForWait();
  if (tHeld.empty() && !opensLend) return;
  try {
    held_ = new Held;
  } catch (...) {
    // Without memory the locks simply stay held through this wait.
    if (opensLend) ScriptLock::instance().closeLendAfterWait();
    return;
  }
  held_->opensLend = opensLend;
  std::vector<ReleasableLock*> locks = std::move(tHeld);
  tHeld.clear();
  try {
    // Innermost first, so a lock taken under another is never waited for while held.
    held_->locks.reserve(locks.size());
    for (auto lock = locks.rbegin(); lock != locks.rend(); ++lock)
      held_->locks.emplace_back(*lock, (*lock)->releaseAll());
  } catch (...) {
    tHeld = std::move(locks);  // no room to note them: they stay held through this wait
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
  if (held_->opensLend) ScriptLock::instance().closeLendAfterWait();
  delete held_;
}

void yieldHeldLocks() noexcept { BlockingRegion region; }

}  // namespace platform
