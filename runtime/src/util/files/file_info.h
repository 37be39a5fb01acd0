// What "Util::getFileInfo" reports of a file or folder: the Windows attribute bits, the
// size in two 32-bit halves and three times as packed UTC date and time ints.
#pragma once
#include <cstdint>
#include <optional>
#include <string_view>

namespace util::fileinfo {

// The Windows file attribute bits this system reports.
inline constexpr int32_t kReadOnly = 0x01;
inline constexpr int32_t kHidden = 0x02;
inline constexpr int32_t kDirectory = 0x10;
inline constexpr int32_t kArchive = 0x20;
inline constexpr int32_t kNormal = 0x80;

// A time as the two packed ints: year * 10000 + month * 100 + day and
// hour * 10000 + minute * 100 + second.
struct PackedTime {
  int32_t date = 0;
  int32_t time = 0;
};

struct Record {
  int32_t attributes = 0;
  int32_t sizeLow = 0;   // the low 32 bits of the size, as the int holding those bits
  int32_t sizeHigh = 0;
  PackedTime creation, lastAccess, lastWrite;
};

// Packs a time in seconds since 1970 as a UTC date and time.
PackedTime packUtc(int64_t secondsSinceEpoch) noexcept;

// The record of the entry at a system path; empty when it does not exist. Read-only is a
// missing owner write bit, hidden a name beginning with ".", archive every regular file,
// normal an entry with no other bit. The creation time is the birth time where the file
// system keeps one, else the modification time.
std::optional<Record> read(std::string_view systemPath) noexcept;

}  // namespace util::fileinfo
