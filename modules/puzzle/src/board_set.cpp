// The packed board-string set.
#include "board_set.h"

#include <array>

namespace puzzle {
namespace {

// 6^24 < 2^64: 24 letters fit one word.
constexpr std::size_t kMaxPacked = 24;

// The digit of each letter, 0 for any other character: a table, as every lookup packs its
// board afresh (over a million lookups for the whole net).
constexpr std::array<uint8_t, 256> kDigits = [] {
  std::array<uint8_t, 256> digits{};
  digits[static_cast<uint8_t>('.')] = 1;
  digits[static_cast<uint8_t>('S')] = 2;
  digits[static_cast<uint8_t>('X')] = 3;
  digits[static_cast<uint8_t>('Y')] = 4;
  digits[static_cast<uint8_t>('C')] = 5;
  return digits;
}();

}  // namespace

bool BoardSet::pack(std::string_view board, uint64_t& key) {
  if (board.empty() || board.size() > kMaxPacked) return false;
  key = 0;
  for (char letter : board) {
    const uint8_t digit = kDigits[static_cast<uint8_t>(letter)];
    if (digit == 0) return false;
    key = key * 6 + static_cast<uint64_t>(digit);
  }
  return true;
}

// The first slot of the key's probe sequence (Fibonacci hashing on the table's size).
std::size_t BoardSet::slotOf(uint64_t key) const {
  return static_cast<std::size_t>((key * 0x9E3779B97F4A7C15ull) >> 32) & (slots_.size() - 1);
}

bool BoardSet::contains(std::string_view board) const {
  uint64_t key = 0;
  if (!pack(board, key)) return others_.count(std::string(board)) != 0;
  if (slots_.empty()) return false;
  for (std::size_t at = slotOf(key);; at = (at + 1) & (slots_.size() - 1)) {
    if (slots_[at] == key) return true;
    if (slots_[at] == 0) return false;
  }
}

bool BoardSet::insert(std::string_view board) {
  uint64_t key = 0;
  if (!pack(board, key)) return others_.emplace(board).second;
  if ((used_ + 1) * 2 > slots_.size()) grow();  // at most half full: probes stay short
  for (std::size_t at = slotOf(key);; at = (at + 1) & (slots_.size() - 1)) {
    if (slots_[at] == key) return false;
    if (slots_[at] == 0) {
      slots_[at] = key;
      ++used_;
      return true;
    }
  }
}

void BoardSet::reserve(std::size_t count) {
  std::size_t size = slots_.empty() ? 1024 : slots_.size();
  while (size < 2 * count) size *= 2;  // at most half full, as insert keeps it
  if (size > slots_.size()) rehashTo(size);
}

void BoardSet::prefetch(std::string_view board) const {
  uint64_t key = 0;
  if (!slots_.empty() && pack(board, key)) __builtin_prefetch(&slots_[slotOf(key)]);
}

void BoardSet::grow() { rehashTo(slots_.empty() ? 1024 : slots_.size() * 2); }

void BoardSet::rehashTo(std::size_t size) {
  std::vector<uint64_t> old(size, 0);
  old.swap(slots_);
  for (uint64_t key : old) {
    if (key == 0) continue;
    std::size_t at = slotOf(key);
    while (slots_[at] != 0) at = (at + 1) & (slots_.size() - 1);
    slots_[at] = key;
  }
}

}  // namespace puzzle
