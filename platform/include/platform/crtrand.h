// The Windows C runtime's rand(): scripts and stored games expect its sequence and range.
#pragma once
#include <cstdint>

#include "platform/export.h"

namespace platform {

// The next number of the calling thread's generator, 0..32767: x = x * 214013 + 2531011,
// result (x >> 16) & 0x7FFF. Each thread has its own state, seeded from the clock on its
// first call unless crtSrand came first.
PLATFORM_API int crtRand();

// Seeds the calling thread's generator, as srand does (tests use it for fixed sequences).
PLATFORM_API void crtSrand(uint32_t seed);

}  // namespace platform
