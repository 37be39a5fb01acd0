// The calling thread's native stack: how far down it may grow before code that nests
// without bound (a script run inside a script run, an event that fires itself) must refuse
// to go deeper. Recursion that the script's own level count sees can still run out of native
// stack first when each level passes through deep native code (a page window's event, a
// dialog's loop); this measure is the check that does not depend on what lies between two
// levels.
#pragma once
#include <cstddef>
#include <cstdint>

#include "platform/export.h"

namespace platform {

// The room kept free below the lowest nested run: enough for the deepest native path between
// two checks (a run's entry, the compile of its text, a call into a module, a modal loop of the
// GUI toolkit, the debug output), scaled up in sanitized builds, whose frames carry red zones
// and whose reports need stack of their own. A thread whose whole stack is smaller keeps half
// of it. (The address-sanitized build also starts its threads with larger stacks, so that its
// larger frames hold as many levels: src/sanitized_stacks.cpp.)
PLATFORM_API std::size_t stackMargin() noexcept;

// The calling thread's stack as the system reports it (lowest and one past the highest
// address; for the main thread the size its limit allows), measured once per thread. Both
// zero when the system does not tell.
struct StackBounds {
  uintptr_t low = 0;
  uintptr_t high = 0;
};
PLATFORM_API StackBounds currentStackBounds() noexcept;

// The lowest frame address at which the calling thread may still start a nested run: its
// stack's low end plus the margin. Zero when the bounds are unknown (nothing is refused).
PLATFORM_API uintptr_t stackFloor() noexcept;

// Where the calling code's stack stands now: the stack pointer, read without making the
// caller keep a frame pointer (which a large function pays for with a register), else the
// caller's frame address. Inline, so that the stack measured is the caller's own. Never a
// local's address: a sanitized build may keep locals on a fake stack on the heap.
[[gnu::always_inline]] inline uintptr_t stackPosition() noexcept {
#if defined(__x86_64__) && defined(__GNUC__)
  uintptr_t sp;
  asm("mov %%rsp, %0" : "=r"(sp));
  return sp;
#elif defined(__aarch64__) && defined(__GNUC__)
  uintptr_t sp;
  asm("mov %0, sp" : "=r"(sp));
  return sp;
#else
  return reinterpret_cast<uintptr_t>(__builtin_frame_address(0));
#endif
}

// Whether the caller's stack lies below `floor` (a value stackFloor gave on this thread):
// too little stack is left to nest deeper.
[[gnu::always_inline]] inline bool stackShort(uintptr_t floor) noexcept {
  return stackPosition() < floor;
}

}  // namespace platform
