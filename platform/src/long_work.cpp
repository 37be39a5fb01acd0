// The checks of long native work (see long_work.h).
#include "platform/long_work.h"

#include "platform/thread_stop.h"

namespace platform {

LongWork::LongWork(Lock lock, uint64_t workPerCheck) noexcept
    : lock_(lock), workPerCheck_(workPerCheck == 0 ? 1 : workPerCheck) {
  if (lock_ == Lock::LetGo) region_.emplace();
}

LongWork::~LongWork() = default;

bool LongWork::check() noexcept {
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
