// File information from statx, in the shape of the Windows file attribute data.
#include "util/files/file_info.h"

#include <fcntl.h>
#include <sys/stat.h>

#include <ctime>
#include <string>

#include "util/files/file_entries.h"

namespace util::fileinfo {

// gmtime_r breaks the seconds into UTC fields, and a time it cannot represent gives the all-zero
// pair. For example, 0 seconds packs as date 19700101 and time 0.
PackedTime packUtc(int64_t secondsSinceEpoch) noexcept {
  std::time_t t = static_cast<std::time_t>(secondsSinceEpoch);
  std::tm tm{};
  if (::gmtime_r(&t, &tm) == nullptr) return {};
  return {(tm.tm_year + 1900) * 10000 + (tm.tm_mon + 1) * 100 + tm.tm_mday,
          tm.tm_hour * 10000 + tm.tm_min * 100 + tm.tm_sec};
}

std::optional<Record> read(std::string_view systemPath) noexcept {
  std::optional<std::string> path = entries::osPath(systemPath);
  // An empty operating-system path is refused here as well as a missing one, so statx never sees
  // "".
  if (!path || path->empty()) return std::nullopt;
  struct statx sx{};
  if (::statx(AT_FDCWD, path->c_str(), 0,
              STATX_BASIC_STATS | STATX_BTIME, &sx) != 0)
    return std::nullopt;

  Record r;
  std::string_view name = *path;
  while (name.size() > 1 && name.back() == '/') name.remove_suffix(1);
  std::size_t slash = name.rfind('/');
  if (slash != std::string_view::npos) name.remove_prefix(slash + 1);
  if (!(sx.stx_mode & S_IWUSR)) r.attributes |= kReadOnly;
  if (!name.empty() && name[0] == '.' && name != "." && name != "..") r.attributes |= kHidden;
  if (S_ISDIR(sx.stx_mode)) r.attributes |= kDirectory;
  if (S_ISREG(sx.stx_mode)) r.attributes |= kArchive;
  // kNormal is set only when nothing else applied, for example a writable FIFO with no leading
  // dot.
  if (r.attributes == 0) r.attributes = kNormal;

  r.sizeLow = static_cast<int32_t>(static_cast<uint32_t>(sx.stx_size));
  // The 64-bit size is split into two halves. A 5 GiB file (0x140000000) gives sizeLow 0x40000000
  // and sizeHigh 1.
  r.sizeHigh = static_cast<int32_t>(static_cast<uint32_t>(sx.stx_size >> 32));
  r.lastWrite = packUtc(sx.stx_mtime.tv_sec);
  r.lastAccess = packUtc(sx.stx_atime.tv_sec);
  // stx_mask reports whether the file system filled in the birth time, because requesting
  // STATX_BTIME does not guarantee it.
  r.creation = (sx.stx_mask & STATX_BTIME) ? packUtc(sx.stx_btime.tv_sec) : r.lastWrite;
  return r;
}

}  // namespace util::fileinfo
