// A container's elements as they are stored: ContainerUnit (a compact name and a value) and
// UnitPool, the per-container store the units are carved from.
//
// Units live in chunks the pool owns and never move, so a reference to a unit's value stays
// valid while the container exists, whatever happens to the element: an element taken out
// (erased, popped, cleared, the container ended by "delete") leaves its unit to the pool,
// holding none, for a later element of the same container. A script function's parameter
// bound to an element therefore never reads freed memory while its container lives, however
// the callee changes the container. Chunks are freed only with the container.
#pragma once
#include <bit>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <new>
#include <string_view>
#include <utility>
#include <vector>

#include "objmodel/value.h"

// An element's name in 8 bytes: nothing for an array element; a short name (up to
// kInline bytes, most member names) held in place; a longer one in a heap block (its length,
// then the text with a closing zero). A heap block is at least 2-aligned, so the low bit of
// the first byte tells the two apart: an odd first byte is (length << 1) | 1 of a name in
// place, whose text follows it with its closing zero.
class UnitName {
public:
  UnitName() noexcept = default;
  ~UnitName() { reset(); }
  UnitName(const UnitName&) = delete;
  UnitName& operator=(const UnitName&) = delete;

  bool empty() const noexcept { return bits_ == 0; }
  const char* c_str() const noexcept {
    if (bits_ == 0) return "";
    if (inPlace()) return bytes() + 1;
    return block() + kHeader;
  }
  std::string_view view() const noexcept {
    if (bits_ == 0) return {};
    if (inPlace()) return {bytes() + 1, static_cast<std::size_t>(bytes()[0] >> 1 & 0x7f)};
    uint32_t length;
    std::memcpy(&length, block(), sizeof length);
    return {block() + kHeader, length};
  }
  operator std::string_view() const noexcept { return view(); }
  // Takes a copy of name, which holds no zero byte (names come from C texts); the empty name
  // holds nothing. Throws std::bad_alloc, leaving the name as it was.
  UnitName& operator=(std::string_view name);
  void reset() noexcept {
    if (bits_ != 0 && !inPlace()) std::free(block());
    bits_ = 0;
  }
  void swap(UnitName& other) noexcept { std::swap(bits_, other.bits_); }
  friend bool operator==(const UnitName& a, std::string_view b) noexcept { return a.view() == b; }
  // Whether the name is the C text (the same bytes, then the text's end). A short name is
  // compared in place, byte by byte, without measuring the text first; the text is read no
  // further than its closing zero.
  bool equals(const char* text) const noexcept {
    if (!inPlace()) return view() == std::string_view(text);
    const char* own = bytes() + 1;
    const std::size_t length = static_cast<std::size_t>(bytes()[0] >> 1 & 0x7f);
    for (std::size_t i = 0; i < length; ++i)
      if (text[i] != own[i] || text[i] == '\0') return false;
    return text[length] == '\0';
  }

  // The form a name of 1 to kInline bytes is held in (the length byte, the bytes, zeros
  // after), made from a C text read up to its end and no further; 0 for an empty or a
  // longer text. A name holds a short text exactly when it holds the text's form, so a
  // look-up compares one word per name, and setting a name from it copies nothing.
  static uintptr_t inPlaceForm(const char* text) noexcept {
    static_assert(std::endian::native == std::endian::little, "the length byte comes first");
    uintptr_t bits = 0;
    for (std::size_t i = 0; i <= kInline; ++i) {
      const auto c = static_cast<unsigned char>(text[i]);
      if (c == 0) return i == 0 ? 0 : bits | (i << 1 | 1);
      bits |= uintptr_t{c} << (8 * (i + 1));
    }
    return 0;
  }
  bool holds(uintptr_t form) const noexcept { return bits_ == form; }
  // Takes the name whose form inPlaceForm gave (not 0).
  void setInPlace(uintptr_t form) noexcept {
    reset();
    bits_ = form;
  }
  // The longest name held in place: 8 bytes less the length byte and the closing zero.
  static constexpr std::size_t kInline = 6;

private:
  static constexpr std::size_t kHeader = sizeof(uint32_t);
  bool inPlace() const noexcept { return (bits_ & 1) != 0; }
  const char* bytes() const noexcept { return reinterpret_cast<const char*>(&bits_); }
  char* block() const noexcept { return reinterpret_cast<char*>(bits_); }

  uintptr_t bits_ = 0;  // 0: no name; odd: the name in place; else the heap block's address
};
static_assert(sizeof(UnitName) == 8);

// One element: a name (empty for an array element) and its value.
struct ContainerUnit {
  UnitName name;
  YUB_X value;
};

// The units of one container. Not thread-safe; owned by its container and guarded as it is:
// a container scripts share is touched only under the script lock, one a thread made for
// itself (a host before any script runs, a long work's private result) by that thread alone.
// The pool therefore checks no lock itself (objmodel/script_lock_assert.h): shared
// structures with a life of their own (script class tables, instance counts) do.
class UnitPool {
  struct Chunk;

public:
  // Room for a pool's first chunk (kFirstChunk units) inside the pool's owner: a kind made
  // in one piece with its first members keeps one, so that making and freeing it takes no
  // allocation of its own for them. It must outlive the pool.
  struct FirstChunk;
  // Room for a pool's second chunk (twice kFirstChunk units), for an owner that knows it will
  // hold more members than the first chunk takes (a class instance whose class's instances
  // had more): carved when the first is full, instead of an allocation.
  struct SecondChunk;

  UnitPool() noexcept = default;
  // A pool whose first chunk is first and, when given, whose second chunk is second; neither
  // is ever freed here.
  explicit UnitPool(FirstChunk& first, SecondChunk* second = nullptr) noexcept;
  // Frees every chunk; every unit must hold none by then (their names are freed here).
  ~UnitPool();
  UnitPool(const UnitPool&) = delete;
  UnitPool& operator=(const UnitPool&) = delete;

  // A unit without a name, holding none: one given back, else the next one made. Throws
  // std::bad_alloc. Inline while the last chunk has room and none was given back.
  ContainerUnit* take() {
    if (free_.empty() && !chunks_.empty()) [[likely]] {
      Chunk* chunk = chunks_.back();
      if (chunk->used < chunk->size) [[likely]] {
        ++made_;
        return new (chunk->units() + chunk->used++) ContainerUnit();
      }
    }
    return takeElsewhere();
  }
  // take for the next unit in order when no allocation is needed: while inOrder() and the
  // last chunk has room; else null, nothing changed.
  ContainerUnit* takeNextInPlace() noexcept {
    if (!inOrder() || chunks_.empty()) return nullptr;
    Chunk* chunk = chunks_.back();
    if (chunk->used == chunk->size) return nullptr;
    ++made_;
    return new (chunk->units() + chunk->used++) ContainerUnit();
  }
  // Takes a unit back for reuse; its value must already hold none (releasing a value may run
  // code, which is the container's business). Its name is freed here.
  void give(ContainerUnit* unit) noexcept;
  // Takes over every chunk of other (which is left empty): units of other stay where they
  // are and now belong to this pool. False, nothing changed, when memory runs out or other's
  // first chunk lies in other's owner.
  bool adopt(UnitPool& other) noexcept;

  // While no unit was given back and nothing adopted, take() hands out the units in the
  // order they are made, and made(k) finds the k-th at once: a container whose elements are
  // exactly these, in this order, needs no list of them.
  bool inOrder() const noexcept { return free_.empty() && !adopted_; }
  uint32_t madeCount() const noexcept { return made_; }
  ContainerUnit* made(uint32_t k) const noexcept {
    // Chunk j of the doubling ones holds units 4 * (2^j - 1) up to the next; after them
    // every chunk holds kMaxChunk.
    const uint32_t m = k + kFirstChunk;
    if (m < 2 * kMaxChunk) {
      const int j = std::bit_width(m) - 3;  // kFirstChunk is 4 = 2^2
      return chunks_[static_cast<std::size_t>(j)]->units() + (m - (kFirstChunk << j));
    }
    const uint32_t past = m - 2 * kMaxChunk;
    return chunks_[kDoublingChunks + past / kMaxChunk]->units() + past % kMaxChunk;
  }
  // Unmakes the unit take() made last (it must hold none and have been handed to nobody
  // else); only while inOrder().
  void unmakeLast() noexcept;

  // Units a chunk holds: the first chunks are small, for the many containers of a few
  // members; later ones double up to kMaxChunk units (64 KiB, below the allocator's
  // threshold for mapping memory of its own), so that a large array costs one allocation
  // per 2048 elements.
  static constexpr uint32_t kFirstChunk = 4;
  static constexpr uint32_t kMaxChunk = 2048;
  static constexpr std::size_t kDoublingChunks = 10;  // 4, 8, ... 2048
  static_assert(kFirstChunk << (kDoublingChunks - 1) == kMaxChunk);

private:
  struct Chunk {
    uint32_t size;
    uint32_t used;
    uint32_t lent;     // 1: a FirstChunk of the owner's, never freed here
    uint32_t padding;  // units start 16 bytes in
    ContainerUnit* units() noexcept { return reinterpret_cast<ContainerUnit*>(this + 1); }
  };
  static_assert(sizeof(Chunk) % alignof(ContainerUnit) == 0);
  // take past its common case: a unit given back, or a new chunk.
  ContainerUnit* takeElsewhere();
  // Frees a chunk's memory unless it was lent.
  static void release(Chunk* chunk) noexcept {
    if (chunk->lent == 0) std::free(chunk);
  }

  // The chunks in the order made. The first two pointers live in the pool itself: most
  // containers hold a few members in one or two chunks, and a list on the heap would cost
  // each of them one more allocation and free. Past those the list grows geometrically: a
  // list one slot larger each time would copy itself at every chunk, quadratic in the
  // container's length.
  class ChunkList {
  public:
    ChunkList() noexcept = default;
    ~ChunkList() {
      if (data_ != inline_) std::free(data_);
    }
    ChunkList(const ChunkList&) = delete;
    ChunkList& operator=(const ChunkList&) = delete;

    bool empty() const noexcept { return size_ == 0; }
    std::size_t size() const noexcept { return size_; }
    // While the list holds one chunk, in its own places, the other place may keep the chunk
    // lent for the second (SecondChunk) until push_back puts it there.
    void keepSecond(Chunk* chunk) noexcept {
      if (size_ == 1 && data_ == inline_) inline_[1] = chunk;
    }
    Chunk* keptSecond() const noexcept {
      return size_ == 1 && data_ == inline_ ? inline_[1] : nullptr;
    }
    Chunk* operator[](std::size_t i) const noexcept { return data_[i]; }
    Chunk* back() const noexcept { return data_[size_ - 1]; }
    Chunk* const* begin() const noexcept { return data_; }
    Chunk* const* end() const noexcept { return data_ + size_; }
    // Throw std::bad_alloc, leaving the list as it was.
    void push_back(Chunk* chunk) {
      reserve(size_ + 1);
      data_[size_++] = chunk;
    }
    void insertBeforeLast(const ChunkList& other) {
      reserve(size_ + other.size_);
      const uint32_t at = size_ == 0 ? 0 : size_ - 1;
      std::memmove(data_ + at + other.size_, data_ + at, (size_ - at) * sizeof(Chunk*));
      std::memcpy(data_ + at, other.data_, other.size_ * sizeof(Chunk*));
      size_ += other.size_;
    }
    void pop_back() noexcept { --size_; }
    void clear() noexcept { size_ = 0; }

  private:
    void reserve(std::size_t count) {
      if (count <= capacity_) return;
      std::size_t grown = capacity_ < 4 ? 8 : std::size_t{capacity_} * 2;
      while (grown < count) grown *= 2;
      auto* list = static_cast<Chunk**>(std::malloc(grown * sizeof(Chunk*)));
      if (list == nullptr) throw std::bad_alloc();
      std::memcpy(list, data_, size_ * sizeof(Chunk*));
      if (data_ != inline_) std::free(data_);
      data_ = list;
      capacity_ = static_cast<uint32_t>(grown);
    }

    Chunk* inline_[2] = {};
    Chunk** data_ = inline_;
    uint32_t size_ = 0;
    uint32_t capacity_ = 2;
  };

  ChunkList chunks_;  // units are carved from the last one
  uint32_t made_ = 0;
  bool adopted_ = false;
  std::vector<ContainerUnit*> free_;
};

struct alignas(ContainerUnit) UnitPool::FirstChunk {
  unsigned char bytes[sizeof(Chunk) + kFirstChunk * sizeof(ContainerUnit)];
};
struct alignas(ContainerUnit) UnitPool::SecondChunk {
  unsigned char bytes[sizeof(Chunk) + 2 * kFirstChunk * sizeof(ContainerUnit)];
};
