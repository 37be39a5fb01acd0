// Long native work: a named call whose work grows with its input (a checksum of a file, a
// compression, an archive, a compile, a sort or copy of a container, an image filter) counts
// its work, and every so much of it does what a native wait does at each of its slices: the
// wait check (stopRequestedInWait: on the GUI thread the slow-script question is put from
// there; a stop ends the work) and, for work that may hand the script lock over, a hand-over
// to a thread asking for it. So no input, however large, holds a thread past its stop or
// keeps the GUI thread from asking its user, and work that need not keep the script lock
// keeps no other thread out of it.
//
// The work between two checks should be a few milliseconds: kChunkBytes of a file,
// kChunkTokens tokens or instructions of a script, kStepsPerCheck comparisons or element
// copies of a container, kPixelsPerCheck pixels read by an image filter.
//
// What the caller does with a stop is its own: the services report it as they report a file
// that cannot be read (a checksum of 0 or "", an archive call's false), and leave nothing
// half-written behind (they write through platform::replaceFileWith, whose failure removes
// the temporary); work on script values runs on a copy and leaves the value as it was.
#pragma once
#include <cstddef>
#include <cstdint>
#include <optional>
#include <type_traits>
#include <utility>

#include "platform/blocking_region.h"
#include "platform/export.h"

namespace platform {

// Bytes of a file a chunk reads, hashes, packs or writes: small enough that a chunk of a
// slow disk ends within a fraction of a second, large enough that the checks cost nothing.
inline constexpr std::size_t kChunkBytes = std::size_t{4} << 20;
// Tokens of a script text a compile scans, or instructions its link pass reads, between two
// checks.
inline constexpr std::size_t kChunkTokens = 16384;
// Comparisons of a sort, or elements read by a deep copy, of a container between two checks:
// about a millisecond, so the checks cost nothing beside them.
inline constexpr uint64_t kStepsPerCheck = 16384;
// Pixels an image filter reads between two checks (its window's pixels for each pixel it
// writes): a few milliseconds of filtering.
inline constexpr uint64_t kPixelsPerCheck = uint64_t{1} << 22;

class PLATFORM_API LongWork {
public:
  enum class Lock {
    // The chunks touch no script value (files, buffers of their own): the calling thread's
    // locks, the script lock among them, are let go for the work's whole length, as a
    // blocking region does (blocking_region.h), and taken back when the object dies.
    LetGo,
    // The chunks work under the script lock (they may use what scripts share): it stays
    // held while a chunk runs, and is handed to a thread that asked for it between chunks.
    // Only for work whose own state no other thread can reach, so that handing over
    // between two of its chunks is as safe as a native wait.
    HandOver,
    // The work reads or changes script values (a container being sorted or copied, an
    // image): the script lock stays held throughout, neither let go nor handed over, since
    // another thread given it could see or change the values half-way. Only the stop is
    // checked and the slow-script question served (the page's events wait while it is
    // open, see script_watch.h).
    Keep,
  };

  // Checks once every `workPerCheck` units of work counted by step(): 1 for work counted
  // in chunks (every step is a check), one of the counts above for finer work.
  explicit LongWork(Lock lock, uint64_t workPerCheck = 1) noexcept;
  ~LongWork();
  LongWork(const LongWork&) = delete;
  LongWork& operator=(const LongWork&) = delete;

  // Counts `work` units done (or about to be done); each time the count since the last
  // check reaches the work per check, checks: serves a pending slow-script question
  // (script_watch.h) and, with HandOver, a pending hand-over request. True once a check
  // found that the thread must stop, then for good: the work gives up.
  bool step(uint64_t work = 1) noexcept {
    if (stopped_) return true;
    done_ += work;
    if (done_ < workPerCheck_) return false;
    done_ = 0;
    return check();
  }
  bool stopped() const noexcept { return stopped_; }

private:
  bool check() noexcept;

  Lock lock_;
  uint64_t workPerCheck_;
  uint64_t done_ = 0;
  bool stopped_ = false;
  std::optional<BlockingRegion> region_;
};

// What one chunk answers.
enum class ChunkStep { More, Done, Failed };
// How the work ended.
enum class WorkEnd { Done, Failed, Stopped };

// The chunked loop: runs chunk() (a callable answering ChunkStep) until it answers Done or
// Failed, checking before each chunk (LongWork::step); Stopped when a check
// said stop, with no chunk run after it. A stop already requested on entry runs no chunk:
// a thread being stopped starts no long work, as its waits give up at once.
template <typename Chunk>
WorkEnd runChunked(LongWork::Lock lock, Chunk&& chunk) noexcept(
    noexcept(std::declval<Chunk&>()())) {
  LongWork work(lock);
  for (;;) {
    if (work.step()) return WorkEnd::Stopped;
    switch (chunk()) {
      case ChunkStep::More:
        break;
      case ChunkStep::Done:
        return WorkEnd::Done;
      case ChunkStep::Failed:
        return WorkEnd::Failed;
    }
  }
}

}  // namespace platform
