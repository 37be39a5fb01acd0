// Blocking regions: while a thread waits (a sleep, a lock or event wait, a wait for the GUI
// thread, a stop poll) it lets go of the locks it holds that others may need in the
// meantime, and takes them back afterwards. The process's script lock is such a lock: a
// worker sleeping in "Util::sleep" must not keep the page's event scripts out, and a page
// load waiting for its workers must not keep them from reaching their end.
//
// Only locks that register themselves (ReleasableLock) take part; a lock registers when the
// calling thread takes its outermost level and unregisters when it gives that level back.
#pragma once
#include "platform/export.h"

namespace platform {

// A recursive lock that a blocking region can let go of completely.
class PLATFORM_API ReleasableLock {
public:
  // Gives back every level the calling thread holds; answers how many it were.
  virtual int releaseAll() noexcept = 0;
  // Takes the lock again with that many levels (waits as its own lock does).
  virtual void retake(int depth) noexcept = 0;

protected:
  ~ReleasableLock() = default;
};

// The calling thread took (noteHeld) or gave back (noteReleased) the outermost level.
PLATFORM_API void noteHeld(ReleasableLock* lock) noexcept;
PLATFORM_API void noteReleased(ReleasableLock* lock) noexcept;

// Lets go of every registered lock of the calling thread for the scope's lifetime, then
// takes them back in the order they were first taken. Regions nest (the inner one has
// nothing left to let go of).
class PLATFORM_API BlockingRegion {
public:
  BlockingRegion() noexcept;
  ~BlockingRegion();
  BlockingRegion(const BlockingRegion&) = delete;
  BlockingRegion& operator=(const BlockingRegion&) = delete;

private:
  struct Held;
  Held* held_;
};

// An empty blocking region: a thread waiting for one of the caller's locks gets it first
// (the locks hand over fairly), then the caller goes on.
PLATFORM_API void yieldHeldLocks() noexcept;

}  // namespace platform
