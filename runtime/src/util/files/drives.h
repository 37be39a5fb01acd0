// Disks and drives. The whole file system is the one drive "Z:"; a folder's drive type is
// told by the file system it lies on. Paths with other letters still reach the file system
// (the boundary maps every letter to "/") but name no drive.
#pragma once
#include <cstdint>
#include <string_view>

namespace util::drives {

// The Windows drive type codes.
enum DriveType : int32_t {
  kUnknown = 0,
  kNoRoot = 1,
  kRemovable = 2,
  kFixed = 3,
  kRemote = 4,
  kOptical = 5,
  kRamDisk = 6,
};

// The drive letters present, in letter order.
inline constexpr const char* kDriveLetters[] = {"Z"};

// Total size and space free to the caller of the disk holding the path, in MiB (bytes
// divided by 1048576, truncated; at most INT32_MAX); 0 when the path cannot be asked.
int32_t totalMiB(std::string_view systemPath) noexcept;
int32_t freeMiB(std::string_view systemPath) noexcept;

// The type of the file system holding the folder; kNoRoot when it is no existing folder or
// its drive letter is not one of kDriveLetters.
int32_t driveType(std::string_view systemPath) noexcept;

}  // namespace util::drives
