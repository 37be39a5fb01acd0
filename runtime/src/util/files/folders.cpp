// The folder and disk services: making and removing folders, wildcard listings, disk
// sizes and drives. Every path here goes to the system unchanged (a relative one is
// relative to the process's current folder).
#include <string>
#include <vector>

#include "util/family.h"
#include "util/files/drives.h"
#include "util/files/file_entries.h"
#include "util/files/folder_listing.h"
#include "util/handler.h"
#include "util/result_list.h"

namespace util {
namespace {

// (path): makes the folder and every missing parent; 1 only when it exists afterwards.
uint8_t createDir(YUB_IEntry*, YUB_CallRecord* r) noexcept {
  if (!argsAre(r, 1)) return 0;
  std::string path;
  if (!textArg(r->argv[0], path)) return 0;
  return answerBool(r, entries::createFolder(path));
}

// (path): removes an empty folder.
uint8_t deleteDir(YUB_IEntry*, YUB_CallRecord* r) noexcept {
  if (!argsAre(r, 1)) return 0;
  std::string path;
  if (!textArg(r->argv[0], path)) return 0;
  return answerBool(r, entries::removeFolder(path));
}

uint8_t findEntries(YUB_CallRecord* r, listing::Kind kind) noexcept {
  if (!argsAre(r, 1)) return 0;
  if (noResultWanted(r)) return 1;
  std::string pattern;
  if (!textArg(r->argv[0], pattern)) return 0;
  return answerTextList(r, listing::find(pattern, kind));
}

// (pattern): the names of the matching folders.
uint8_t findDirs(YUB_IEntry*, YUB_CallRecord* r) noexcept {
  return findEntries(r, listing::Kind::Folders);
}

// (pattern): the names of the matching entries that are not folders.
uint8_t findFiles(YUB_IEntry*, YUB_CallRecord* r) noexcept {
  return findEntries(r, listing::Kind::NonFolders);
}

uint8_t diskMiB(YUB_CallRecord* r, int32_t (*measure)(std::string_view) noexcept) noexcept {
  if (!argsAre(r, 1)) return 0;
  if (noResultWanted(r)) return 1;
  std::string path;
  if (!textArg(r->argv[0], path)) return 0;
  return answerInt(r, measure(path));
}

// (any path on the disk): total size in MiB.
uint8_t getDiskSpace(YUB_IEntry*, YUB_CallRecord* r) noexcept {
  return diskMiB(r, &drives::totalMiB);
}

// (any path on the disk): space free to the caller in MiB.
uint8_t getDiskFreeSpace(YUB_IEntry*, YUB_CallRecord* r) noexcept {
  return diskMiB(r, &drives::freeMiB);
}

// The drive letters present, without colon.
uint8_t getLogicalDrives(YUB_IEntry*, YUB_CallRecord* r) noexcept {
  if (!argsAre(r, 0)) return 0;
  if (noResultWanted(r)) return 1;
  std::vector<std::string> letters(std::begin(drives::kDriveLetters),
                                   std::end(drives::kDriveLetters));
  return answerTextList(r, letters);
}

// (folder): the Windows drive type code of its file system.
uint8_t getDriveType(YUB_IEntry*, YUB_CallRecord* r) noexcept {
  if (!argsAre(r, 1)) return 0;
  if (noResultWanted(r)) return 1;
  std::string path;
  if (!textArg(r->argv[0], path)) return 0;
  return answerInt(r, drives::driveType(path));
}

constexpr Row kRows[] = {
    {"Util::getDiskSpace", &getDiskSpace},
    {"Util::getDiskFreeSpace", &getDiskFreeSpace},
    {"Util::getLogicalDrives", &getLogicalDrives},
    {"Util::getDriveType", &getDriveType},
    {"Util::createDir", &createDir},
    {"Util::createDirectory", &createDir},
    {"Util::deleteDir", &deleteDir},
    {"Util::deleteDirectory", &deleteDir},
    {"Util::findDirs", &findDirs},
    {"Util::findFiles", &findFiles},
};

}  // namespace

std::span<const Row> folderRows() { return kRows; }

}  // namespace util
