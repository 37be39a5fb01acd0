// The little-endian fields of binary file formats held in memory (RIFF chunks, icon
// directories): read (callers check the range with has() first) and appended.
#pragma once
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace util::le {

// True when the n bytes from at lie inside b.
inline bool has(std::string_view b, std::size_t at, std::size_t n) noexcept {
  return at <= b.size() && n <= b.size() - at;
}
inline uint32_t u16(std::string_view b, std::size_t at) noexcept {
  return static_cast<unsigned char>(b[at]) | static_cast<unsigned char>(b[at + 1]) << 8;
}
inline uint32_t u32(std::string_view b, std::size_t at) noexcept {
  return u16(b, at) | u16(b, at + 2) << 16;
}

// Appends the low 16 or all 32 bits of v.
inline void put16(std::string& out, uint32_t v) {
  out += static_cast<char>(v & 0xFF);
  out += static_cast<char>((v >> 8) & 0xFF);
}
inline void put32(std::string& out, uint32_t v) {
  put16(out, v & 0xFFFF);
  put16(out, v >> 16);
}

}  // namespace util::le
