// CRC-32 (ISO 3309 / IEEE 802.3, as zlib computes it) and MD5 over bytes and whole files.
#pragma once
#include <cstdint>
#include <string>
#include <string_view>

namespace util::checksum {

uint32_t crc32Of(std::string_view bytes) noexcept;
std::string md5Of(std::string_view bytes);

// Of a whole file at a system path: CRC 0 and MD5 "" when it is missing, a folder, cannot be
// opened or a read fails, and when the calling thread is stopped while reading (the reading
// goes in chunks with the script lock let go, platform/long_work.h: the slow-script
// question comes between them on the GUI thread).
uint32_t fileCrc32(std::string_view systemPath) noexcept;
std::string fileMd5(std::string_view systemPath);

}  // namespace util::checksum
