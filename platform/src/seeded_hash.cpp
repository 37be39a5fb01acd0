// SipHash-1-3 (one compression round per 8-byte word, three finalisation rounds) with a
// 128-bit key read from the system's random source when the library loads.
#include "platform/seeded_hash.h"

#include <cstring>
#include <random>

namespace platform {
namespace {

struct Key {
  uint64_t k0, k1;
};

Key drawKey() noexcept {
  Key key{0x736f6d6570736575ULL, 0x646f72616e646f6dULL};
  try {
    std::random_device source;
    key.k0 = (static_cast<uint64_t>(source()) << 32) ^ source();
    key.k1 = (static_cast<uint64_t>(source()) << 32) ^ source();
  } catch (...) {
    // No random source: the fixed key still hashes correctly, only predictably.
  }
  return key;
}

const Key g_key = drawKey();

inline uint64_t rotl(uint64_t x, int b) noexcept { return (x << b) | (x >> (64 - b)); }

struct State {
  uint64_t v0, v1, v2, v3;
  void round() noexcept {
    v0 += v1;
    v1 = rotl(v1, 13);
    v1 ^= v0;
    v0 = rotl(v0, 32);
    v2 += v3;
    v3 = rotl(v3, 16);
    v3 ^= v2;
    v0 += v3;
    v3 = rotl(v3, 21);
    v3 ^= v0;
    v2 += v1;
    v1 = rotl(v1, 17);
    v1 ^= v2;
    v2 = rotl(v2, 32);
  }
  void absorb(uint64_t m) noexcept {
    v3 ^= m;
    round();
    v0 ^= m;
  }
};

}  // namespace

uint64_t seededHash(const void* data, std::size_t size) noexcept {
  const auto* bytes = static_cast<const unsigned char*>(data);
  State s{g_key.k0 ^ 0x736f6d6570736575ULL, g_key.k1 ^ 0x646f72616e646f6dULL,
          g_key.k0 ^ 0x6c7967656e657261ULL, g_key.k1 ^ 0x7465646279746573ULL};
  const std::size_t whole = size & ~std::size_t{7};
  for (std::size_t i = 0; i < whole; i += 8) {
    uint64_t m;
    std::memcpy(&m, bytes + i, 8);  // little-endian on every target of the system
    s.absorb(m);
  }
  uint64_t last = static_cast<uint64_t>(size) << 56;
  for (std::size_t i = whole; i < size; ++i) last |= static_cast<uint64_t>(bytes[i]) << (8 * (i - whole));
  s.absorb(last);
  s.v2 ^= 0xff;
  s.round();
  s.round();
  s.round();
  return s.v0 ^ s.v1 ^ s.v2 ^ s.v3;
}

}  // namespace platform
