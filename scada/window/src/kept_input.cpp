// The page window's kept input (see kept_input.h).
#include "scada/window/kept_input.h"

#include <string>
#include <utility>

#include "platform/debug.h"

namespace scada {

// A Move right behind a kept Move replaces that Move's delivery, so a run of moves waits as its
// last one only. Once kLimit events wait, further input is refused and counted, and only the first
// refusal since the last report writes the debug line.
bool KeptInput::keep(Kind kind, Delivery deliver) {
  if (kind == Kind::Move && !events_.empty() && events_.back().kind == Kind::Move) {
    events_.back().deliver = std::move(deliver);
    return true;
  }
  if (events_.size() >= kLimit) {
    ++refusedTotal_;
    if (refusedNow_++ == 0)
      platform::debugOutput("page input: the page is busy and " + std::to_string(kLimit) +
                            " events wait; further input is refused until they ran\n");
    return false;
  }
  events_.push_back({kind, std::move(deliver)});
  return true;
}

bool KeptInput::deliver(const std::function<bool()>& goOn) {
  // When called from inside a delivered event, it delivers nothing and only tells whether the
  // queue is empty.
  if (delivering_) return events_.empty();
  delivering_ = true;
  while (!events_.empty() && goOn()) {
    Delivery next = std::move(events_.front().deliver);
    events_.pop_front();
    next();
  }
  delivering_ = false;
  if (events_.empty()) reportRefusals();
  return events_.empty();
}

void KeptInput::discard() {
  events_.clear();
  reportRefusals();
}

void KeptInput::reportRefusals() {
  if (refusedNow_ == 0) return;
  platform::debugOutput("page input: " + std::to_string(refusedNow_) +
                        " events were refused while the page was busy\n");
  // Resetting the count means the next busy run logs its first refusal again.
  refusedNow_ = 0;
}

}  // namespace scada
