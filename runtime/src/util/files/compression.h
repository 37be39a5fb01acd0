// In-memory compression: one zlib stream (RFC 1950) at the default level, nothing else
// stored, so the reader must know a bound on the original size.
#pragma once
#include <cstdint>
#include <string_view>
#include <vector>

namespace util::compression {

// Output room the services give each direction: the compressor n + n / 2 + 512 bytes
// (more than zlib's bound), the decompressor 20 times the input. Beyond INT32_MAX there is
// no room (buffer sizes are 32-bit ints).
int64_t compressRoom(int64_t n) noexcept;
int64_t uncompressRoom(int64_t n) noexcept;

// The stream for the bytes; false when zlib fails or room is too small.
bool compress(std::string_view in, std::vector<uint8_t>& out, std::size_t room) noexcept;

// The bytes of a stream; false for data that is not a complete zlib stream or that would
// need more than room bytes.
bool uncompress(std::string_view in, std::vector<uint8_t>& out, std::size_t room) noexcept;

}  // namespace util::compression
