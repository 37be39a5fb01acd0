#include "platform/stack_room.h"

#include <gtest/gtest.h>
#include <pthread.h>

#include <cstddef>
#include <cstdint>
#include <thread>

namespace {

uintptr_t frameAddress() { return reinterpret_cast<uintptr_t>(__builtin_frame_address(0)); }

// Recurses until the floor is reached, with a frame of its own that does not fold away;
// returns the levels it went down.
[[gnu::noinline]] int descend(uintptr_t floor, int level) {
  volatile char pad[512];
  pad[0] = static_cast<char>(level);
  if (platform::stackShort(floor) || level > 1'000'000) return level + pad[0] * 0;
  return descend(floor, level + 1) + pad[0] * 0;
}

struct Seen {
  platform::StackBounds bounds;
  uintptr_t floor = 0;
  uintptr_t frame = 0;
  int levels = 0;
};

void look(Seen& seen) {
  seen.bounds = platform::currentStackBounds();
  seen.floor = platform::stackFloor();
  seen.frame = frameAddress();
  seen.levels = descend(seen.floor, 0);
}

void* lookOnThread(void* seen) {
  look(*static_cast<Seen*>(seen));
  return nullptr;
}

// A thread made with the given stack size looks at its own stack.
Seen lookWithStack(std::size_t size) {
  Seen seen;
  pthread_attr_t attr;
  pthread_attr_init(&attr);
  EXPECT_EQ(pthread_attr_setstacksize(&attr, size), 0);
  pthread_t thread;
  EXPECT_EQ(pthread_create(&thread, &attr, lookOnThread, &seen), 0);
  pthread_join(thread, nullptr);
  pthread_attr_destroy(&attr);
  return seen;
}

void expectSound(const Seen& seen) {
  ASSERT_NE(seen.bounds.low, 0u);
  EXPECT_LT(seen.bounds.low, seen.frame);
  EXPECT_LT(seen.frame, seen.bounds.high);
  const std::size_t size = seen.bounds.high - seen.bounds.low;
  const std::size_t margin = platform::stackMargin() < size / 2 ? platform::stackMargin() : size / 2;
  EXPECT_EQ(seen.floor, seen.bounds.low + margin);
  // The descent stopped at the floor, not before, and the thread lived to tell. A small
  // stack that starts below its floor (under ThreadSanitizer the thread's own records take
  // much of 256 KiB) goes no level down at all.
  if (seen.frame > seen.floor) {
    EXPECT_GT(seen.levels, 0);
  } else {
    EXPECT_EQ(seen.levels, 0);
  }
}

}  // namespace

TEST(StackRoom, MainThreadMeasuresItsOwnStack) {
  Seen seen;
  look(seen);
  expectSound(seen);
  // Measured once: the same answer again.
  EXPECT_EQ(platform::currentStackBounds().low, seen.bounds.low);
}

// Worker threads of any stack size, the small ones keeping half of theirs.
TEST(StackRoom, WorkerThreadsMeasureTheirOwnStacks) {
  const std::size_t sizes[] = {256 * 1024, 2 * 1024 * 1024, 16 * 1024 * 1024};
  for (std::size_t size : sizes) {
    SCOPED_TRACE(size);
    const Seen seen = lookWithStack(size);
    expectSound(seen);
    EXPECT_GE(seen.bounds.high - seen.bounds.low, size);
  }
  // A thread made the standard way too, with bounds of its own.
  Seen worker;
  std::thread([&] { look(worker); }).join();
  expectSound(worker);
  EXPECT_NE(worker.bounds.low, platform::currentStackBounds().low);
}
