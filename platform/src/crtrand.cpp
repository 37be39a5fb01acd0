// The Windows C runtime's linear congruential generator, one state per thread.
#include "platform/crtrand.h"

#include <chrono>
#include <functional>
#include <thread>

namespace platform {
namespace {

struct State {
  uint32_t x = 0;
  bool seeded = false;
};

State& state() {
  thread_local State s;
  return s;
}

// The clock alone would give threads started in the same tick the same sequence.
uint32_t clockSeed() {
  auto ticks = std::chrono::high_resolution_clock::now().time_since_epoch().count();
  auto thread = std::hash<std::thread::id>{}(std::this_thread::get_id());
  return static_cast<uint32_t>(static_cast<uint64_t>(ticks) ^ (static_cast<uint64_t>(ticks) >> 32) ^
                               thread);
}

}  // namespace

int crtRand() {
  State& s = state();
  if (!s.seeded) crtSrand(clockSeed());
  s.x = s.x * 214013u + 2531011u;  // wraps modulo 2^32, as the 32-bit original
  return static_cast<int>((s.x >> 16) & 0x7FFF);
}

void crtSrand(uint32_t seed) {
  State& s = state();
  s.x = seed;
  s.seeded = true;
}

}  // namespace platform
