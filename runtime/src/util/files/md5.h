// The MD5 message digest (RFC 1321) as a small incremental object.
#pragma once
#include <cstddef>
#include <cstdint>
#include <string>

namespace util::checksum {

class Md5 {
public:
  // Adds bytes. After finalize it writes "MD5::update:  Can't update a finalized digest!"
  // to standard error and changes nothing.
  void update(const void* data, std::size_t length) noexcept;
  // Pads, appends the bit count and stores the digest. A second call writes
  // "MD5::finalize:  Already finalized this digest!" to standard error.
  void finalize() noexcept;
  // The digest as 32 lower-case hexadecimal digits; before finalize it writes a complaint
  // to standard error and gives "".
  std::string hexDigest() const;

private:
  void transform(const uint8_t block[64]) noexcept;

  uint32_t state[4] = {0x67452301, 0xefcdab89, 0x98badcfe, 0x10325476};
  uint64_t bitCount = 0;
  uint8_t buffer[64] = {};
  uint8_t digest[16] = {};
  bool finalized = false;
};

}  // namespace util::checksum
