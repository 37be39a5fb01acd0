// The stop check of the pixel image's filters, whose work grows with the image and, for the
// window filters (median, erode, dilate), with the window a script chose: up to the image's
// 64 Mi pixels times a window as large as the image. A filter counts its work (pixels read)
// and every kWorkPerCheck of it checks, as a native wait does at its slices, whether the
// thread must stop (platform::stopRequestedInWait, which also serves the slow-script question
// on the GUI thread while the page's events wait).
//
// The image belongs to a script object, so the script lock is kept throughout (another thread
// given it could read or change the image half-way). The filters write into a copy that takes
// the image's place only at the end: a stopped filter answers 0 and leaves the image as it was.
#pragma once
#include <cstdint>

#include "platform/thread_stop.h"

namespace graphics::img {

class WorkStop {
public:
  // Pixels read between two checks: a few milliseconds of filtering.
  static constexpr uint64_t kWorkPerCheck = uint64_t{1} << 22;

  // Counts work; true, for good, once a check found that the thread must stop.
  bool stop(uint64_t work) noexcept {
    if (stopped_) return true;
    done_ += work;
    if (done_ < kWorkPerCheck) return false;
    done_ = 0;
    stopped_ = platform::stopRequestedInWait();
    return stopped_;
  }

private:
  uint64_t done_ = 0;
  bool stopped_ = false;
};

}  // namespace graphics::img
