// The calling thread's stack bounds and the floor below which nested runs are refused.
#include "platform/stack_room.h"

#include <pthread.h>

namespace platform {
namespace {

#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
constexpr bool kSanitized = true;
#elif defined(__has_feature)
#if __has_feature(address_sanitizer) || __has_feature(thread_sanitizer)
constexpr bool kSanitized = true;
#else
constexpr bool kSanitized = false;
#endif
#else
constexpr bool kSanitized = false;
#endif

// A release build's frames from one nested run to the next stay well inside this (a page
// window's event through the window, the runner, the compiler and the call routing takes a
// few KiB); the rest is for native work the level does not count: a modal loop of the GUI
// toolkit with its painting, the text codecs, writing a report.
constexpr std::size_t kReleaseMargin = 256 * 1024;
// Sanitized frames are several times larger (red zones around every local, the checks'
// own calls), and a sanitizer's report needs stack of its own.
constexpr std::size_t kSanitizedMargin = 1024 * 1024;

StackBounds measure() noexcept {
  StackBounds bounds;
  pthread_attr_t attr;
  // For the main thread glibc works the size out from the stack limit and the mappings; for
  // every other thread it is the size the thread was made with.
  if (pthread_getattr_np(pthread_self(), &attr) != 0) return bounds;
  void* address = nullptr;
  std::size_t size = 0;
  if (pthread_attr_getstack(&attr, &address, &size) == 0 && address != nullptr && size > 0) {
    bounds.low = reinterpret_cast<uintptr_t>(address);
    bounds.high = bounds.low + size;
  }
  pthread_attr_destroy(&attr);
  return bounds;
}

struct ThreadStack {
  StackBounds bounds = measure();
  uintptr_t floor = 0;
  ThreadStack() noexcept {
    if (bounds.low == 0) return;
    const std::size_t size = bounds.high - bounds.low;
    std::size_t margin = stackMargin();
    if (margin > size / 2) margin = size / 2;
    floor = bounds.low + margin;
  }
};

ThreadStack& threadStack() noexcept {
  thread_local ThreadStack stack;
  return stack;
}

}  // namespace

std::size_t stackMargin() noexcept { return kSanitized ? kSanitizedMargin : kReleaseMargin; }

StackBounds currentStackBounds() noexcept { return threadStack().bounds; }

uintptr_t stackFloor() noexcept { return threadStack().floor; }

}  // namespace platform
