// A prototype, not part of the build: the sieve's array as the engine stores it (32-byte
// units: an 8-byte name word, the value's type pointer, tag and payload, carved from chunks
// of 2,048) against a nameless 24-byte unit (the value alone) and a 16-byte slot (tag and
// payload only), each carved from chunks of the same 64 KiB, with the
// same access pattern as bench/programs/sieve.yub: every element appended, then read and
// cleared in the sieve's order. Prints the time, the peak memory and the page faults of one
// layout per run, so each run's peak is its own.
//
//   g++ -O2 -std=c++20 -o /tmp/element_size bench/element_size/element_size.cpp
//   /tmp/element_size 32 10000000; /tmp/element_size 24 10000000; /tmp/element_size 16 10000000
#include <sys/resource.h>

#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <new>
#include <vector>

namespace {

struct Value32 {           // as YUB_X: type pointer, tag, payload
  const void* type;
  uint64_t tag;
  uint64_t payload;
};
struct Unit32 {            // as ContainerUnit: name word, value
  uintptr_t name;
  Value32 value;
};
struct Unit24 {            // a nameless unit: the value alone
  Value32 value;
};
struct Unit16 {            // a tagged slot: tag, payload
  uint64_t tag;
  uint64_t payload;
};
static_assert(sizeof(Unit32) == 32 && sizeof(Unit24) == 24 && sizeof(Unit16) == 16);

const char kType = 0;

template <typename Unit>
struct Pool {
  static constexpr std::size_t kChunkBytes = 64 * 1024;
  static constexpr std::size_t kPerChunk = kChunkBytes / sizeof(Unit);
  std::vector<Unit*> chunks;
  std::size_t count = 0;
  Unit* push() {
    if (count % kPerChunk == 0) chunks.push_back(static_cast<Unit*>(std::malloc(kChunkBytes)));
    return &chunks.back()[count++ % kPerChunk];
  }
  Unit& at(std::size_t i) { return chunks[i / kPerChunk][i % kPerChunk]; }
  ~Pool() {
    for (Unit* c : chunks) std::free(c);
  }
};

void set(Unit32& u, int64_t v) { u.value = {&kType, 1, static_cast<uint64_t>(v)}; }
void set(Unit24& u, int64_t v) { u.value = {&kType, 1, static_cast<uint64_t>(v)}; }
void set(Unit16& u, int64_t v) { u = {1, static_cast<uint64_t>(v)}; }
uint64_t get(const Unit32& u) { return u.value.payload; }
uint64_t get(const Unit24& u) { return u.value.payload; }
uint64_t get(const Unit16& u) { return u.payload; }

template <typename Unit>
long sieve(std::size_t n) {
  Pool<Unit> flags;
  for (std::size_t i = 0; i < n; ++i) {
    Unit* u = flags.push();
    u->~Unit();
    new (u) Unit{};
    set(*u, 1);
  }
  long count = 0;
  for (std::size_t i = 2; i < n; ++i) {
    if (get(flags.at(i)) == 0) continue;
    ++count;
    if (i <= n / i)
      for (std::size_t j = i * i; j < n; j += i) set(flags.at(j), 0);
  }
  return count;
}

}  // namespace

int main(int argc, char** argv) {
  const int bytes = argc > 1 ? std::atoi(argv[1]) : 32;
  const std::size_t n = argc > 2 ? std::strtoull(argv[2], nullptr, 10) : 10000000;
  const auto start = std::chrono::steady_clock::now();
  const long count = bytes == 16   ? sieve<Unit16>(n)
                     : bytes == 24 ? sieve<Unit24>(n)
                                   : sieve<Unit32>(n);
  const double s = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  rusage usage{};
  getrusage(RUSAGE_SELF, &usage);
  std::printf("%d-byte elements, n %zu: %ld primes, %.3f s, peak %.1f MiB, %ld page faults\n",
              bytes, n, count, s, usage.ru_maxrss / 1024.0, usage.ru_minflt);
  return 0;
}
