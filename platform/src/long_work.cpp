// The checks between the chunks of long native work (see long_work.h).
#include "platform/long_work.h"

#include "platform/thread_stop.h"

namespace platform {

LongWork::LongWork(Lock lock) noexcept : lock_(lock) {
  if (lock_ == Lock::LetGo) region_.emplace();
}

LongWork::~LongWork() = default;

bool LongWork::stopBetweenChunks() noexcept {
  if (stopped_) return true;
  // The question is served first (its asker takes the script lock for itself while it asks);
  // then a hand-over, which lets go of every level the thread holds for a moment.
  if (stopRequestedInWait()) {
    stopped_ = true;
    return true;
  }
  if (lock_ == Lock::HandOver && atCheckPoint()) stopped_ = true;
  return stopped_;
}

}  // namespace platform
