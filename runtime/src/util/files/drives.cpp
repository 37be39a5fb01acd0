// Disk space from statvfs; drive types from the file-system magic and the block device's
// removable flag.
#include "util/files/drives.h"

#include <sys/stat.h>
#include <sys/statfs.h>
#include <sys/statvfs.h>
#include <sys/sysmacros.h>

#include <cctype>
#include <cstdio>
#include <fstream>
#include <string>

#include "util/files/file_entries.h"

namespace util::drives {
namespace {

int32_t toMiB(unsigned long long bytes) noexcept {
  unsigned long long mib = bytes / 1048576ULL;
  return mib > INT32_MAX ? INT32_MAX : static_cast<int32_t>(mib);
}

bool statDisk(std::string_view systemPath, struct statvfs& vfs) noexcept {
  std::optional<std::string> path = entries::osPath(systemPath);
  return path && !path->empty() && ::statvfs(path->c_str(), &vfs) == 0;
}

// File-system magic numbers (linux/magic.h and the file systems' own headers).
constexpr unsigned long kNfs = 0x6969, kSmb = 0x517B, kCifs = 0xFF534D42, kSmb2 = 0xFE534D42,
                        kNcp = 0x564C, kCoda = 0x73757245, kAfs = 0x5346414F, kCeph = 0x00C36400,
                        kNineP = 0x01021997;
constexpr unsigned long kIso9660 = 0x9660, kUdf = 0x15013346;
constexpr unsigned long kTmpfs = 0x01021994, kRamfs = 0x858458F6;

// The "removable" flag of the block device behind st_dev (a partition's flag lives with
// its disk, one folder up).
bool onRemovableDevice(dev_t device) noexcept {
  char base[64];
  std::snprintf(base, sizeof base, "/sys/dev/block/%u:%u/", ::major(device), ::minor(device));
  for (const char* rel : {"removable", "../removable"}) {
    std::ifstream flag(std::string(base) + rel);
    int value = 0;
    if (flag >> value) return value == 1;
  }
  return false;
}

}  // namespace

int32_t totalMiB(std::string_view systemPath) noexcept {
  struct statvfs vfs;
  if (!statDisk(systemPath, vfs)) return 0;
  return toMiB(static_cast<unsigned long long>(vfs.f_blocks) * vfs.f_frsize);
}

int32_t freeMiB(std::string_view systemPath) noexcept {
  struct statvfs vfs;
  if (!statDisk(systemPath, vfs)) return 0;
  return toMiB(static_cast<unsigned long long>(vfs.f_bavail) * vfs.f_frsize);
}

// Whether a path that starts with a drive letter names one of kDriveLetters; true for a path
// without one.
bool onListedDrive(std::string_view systemPath) noexcept {
  if (systemPath.size() < 2 || systemPath[1] != ':' || !std::isalpha(static_cast<unsigned char>(systemPath[0])))
    return true;
  const char letter = static_cast<char>(std::toupper(static_cast<unsigned char>(systemPath[0])));
  for (const char* listed : kDriveLetters)
    if (listed[0] == letter) return true;
  return false;
}

int32_t driveType(std::string_view systemPath) noexcept {
  // Other letters reach the same file system at the boundary, but they are no drives that
  // "Util::getLogicalDrives" lists: no root, as Windows answers for a missing drive.
  if (!onListedDrive(systemPath)) return kNoRoot;
  std::optional<std::string> path = entries::osPath(systemPath);
  struct stat st;
  struct statfs fs;
  if (!path || path->empty() || ::stat(path->c_str(), &st) != 0 || !S_ISDIR(st.st_mode))
    return kNoRoot;
  if (::statfs(path->c_str(), &fs) != 0) return kUnknown;
  switch (static_cast<unsigned long>(fs.f_type)) {
    case kNfs: case kSmb: case kCifs: case kSmb2: case kNcp: case kCoda: case kAfs: case kCeph:
    case kNineP:
      return kRemote;
    case kIso9660: case kUdf:
      return kOptical;
    case kTmpfs: case kRamfs:
      return kRamDisk;
    default:
      break;
  }
  try {
    return onRemovableDevice(st.st_dev) ? kRemovable : kFixed;
  } catch (...) {
    return kFixed;
  }
}

}  // namespace util::drives
