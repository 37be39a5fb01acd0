// Long native work: a named call whose work grows with its input (a checksum of a file, a
// compression, an archive, a compile) runs as a loop of chunks, each of bounded size, and
// between two chunks it does what a native wait does at each of its slices: the wait check
// (stopRequestedInWait: on the GUI thread the slow-script question is put from there; a
// stop ends the work) and, for work that keeps the script lock, a hand-over to a thread
// asking for it. So no input, however large, holds a thread past its stop, keeps the GUI
// thread from asking its user, or keeps other threads out of the script lock.
//
// A chunk should be a few milliseconds of work: kChunkBytes of a file, or kChunkTokens
// tokens of a script text.
//
// What the caller does with a stop is its own: the services report it as they report a file
// that cannot be read (a checksum of 0 or "", an archive call's false), and leave nothing
// half-written behind (they write through platform::replaceFileWith, whose failure removes
// the temporary).
#pragma once
#include <cstddef>
#include <optional>
#include <type_traits>
#include <utility>

#include "platform/blocking_region.h"
#include "platform/export.h"

namespace platform {

// Bytes of a file a chunk reads, hashes, packs or writes: small enough that a chunk of a
// slow disk ends within a fraction of a second, large enough that the checks cost nothing.
inline constexpr std::size_t kChunkBytes = std::size_t{4} << 20;
// Tokens of a script text a compile scans between two checks.
inline constexpr std::size_t kChunkTokens = 16384;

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
  };

  explicit LongWork(Lock lock) noexcept;
  ~LongWork();
  LongWork(const LongWork&) = delete;
  LongWork& operator=(const LongWork&) = delete;

  // Between two chunks: serves a pending slow-script question (script_watch.h) and, with
  // HandOver, a pending hand-over request; true once the thread must stop (then for good:
  // the work gives up).
  bool stopBetweenChunks() noexcept;
  bool stopped() const noexcept { return stopped_; }

private:
  Lock lock_;
  bool stopped_ = false;
  std::optional<BlockingRegion> region_;
};

// What one chunk answers.
enum class ChunkStep { More, Done, Failed };
// How the work ended.
enum class WorkEnd { Done, Failed, Stopped };

// The chunked loop: runs chunk() (a callable answering ChunkStep) until it answers Done or
// Failed, checking before each chunk (LongWork::stopBetweenChunks); Stopped when a check
// said stop, with no chunk run after it. A stop already requested on entry runs no chunk:
// a thread being stopped starts no long work, as its waits give up at once.
template <typename Chunk>
WorkEnd runChunked(LongWork::Lock lock, Chunk&& chunk) noexcept(
    noexcept(std::declval<Chunk&>()())) {
  LongWork work(lock);
  for (;;) {
    if (work.stopBetweenChunks()) return WorkEnd::Stopped;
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
