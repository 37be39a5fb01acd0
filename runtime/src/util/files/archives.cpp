// "Util::compressFile" and "Util::uncompressFile": one-file ZIP archives through minizip.
#include "util/files/archives.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <unzip.h>
#include <zip.h>

#include <cerrno>
#include <cstdio>
#include <ctime>
#include <string>
#include <vector>

#include "objmodel/paths.h"
#include "platform/file_replace.h"
#include "platform/folders.h"
#include "platform/whole_file.h"
#include "util/family.h"
#include "util/files/file_entries.h"
#include "util/files/file_io.h"
#include "util/files/zip_descriptor.h"
#include "util/handler.h"

namespace util::archive {
namespace {

// Bytes moved per read and write while packing and unpacking.
constexpr std::size_t kChunk = 65536;
// General-purpose flag bit 11: the entry name is UTF-8.
constexpr uLong kUtf8NameFlag = 0x800;
// "Made by" Unix, format version 2.0, so that tools restore the stored permission bits.
constexpr uLong kMadeByUnix = (3u << 8) | 20u;
// The DOS "archive" attribute that Windows tools show for a plain file.
constexpr uLong kDosArchiveBit = 0x20;

tm_zip zipTime(time_t t) noexcept {
  std::tm local{};
  ::localtime_r(&t, &local);
  tm_zip z{};
  z.tm_sec = static_cast<uInt>(local.tm_sec);
  z.tm_min = static_cast<uInt>(local.tm_min);
  z.tm_hour = static_cast<uInt>(local.tm_hour);
  z.tm_mday = static_cast<uInt>(local.tm_mday);
  z.tm_mon = static_cast<uInt>(local.tm_mon);
  z.tm_year = static_cast<uInt>(local.tm_year + 1900);
  return z;
}

// Streams the open file into a new entry of the archive; false on any library error.
bool addEntry(zipFile zip, fileio::InputFile& file, const std::string& osName,
              const struct stat& st) noexcept {
  zip_fileinfo info{};
  info.tmz_date = zipTime(st.st_mtime);
  info.external_fa = (static_cast<uLong>(st.st_mode & 0xFFFF) << 16) | kDosArchiveBit;
  bool ascii = true;
  for (char c : osName) ascii = ascii && static_cast<unsigned char>(c) < 0x80;
  int zip64 = file.size() >= 0xFFFFFFFFLL ? 1 : 0;
  if (zipOpenNewFileInZip4_64(zip, osName.c_str(), &info, nullptr, 0, nullptr, 0, nullptr,
                              Z_DEFLATED, Z_DEFAULT_COMPRESSION, 0, -MAX_WBITS, DEF_MEM_LEVEL,
                              Z_DEFAULT_STRATEGY, nullptr, 0, kMadeByUnix,
                              ascii ? 0 : kUtf8NameFlag, zip64) != ZIP_OK)
    return false;
  std::vector<char> chunk(kChunk);
  bool ok = true;
  for (;;) {
    int64_t got = file.read(chunk.data(), chunk.size());
    if (got < 0) ok = false;
    if (got <= 0) break;
    if (zipWriteInFileInZip(zip, chunk.data(), static_cast<unsigned>(got)) != ZIP_OK) {
      ok = false;
      break;
    }
  }
  return zipCloseFileInZip(zip) == ZIP_OK && ok;
}

// Writes the open entry's bytes to a descriptor; 0, or the error number (EIO for a read or
// CRC error of the archive).
int writeCurrent(unzFile unz, int out) noexcept {
  if (unzOpenCurrentFile(unz) != UNZ_OK) return EIO;
  int error = 0;
  std::vector<char> chunk(kChunk);
  while (error == 0) {
    int got = unzReadCurrentFile(unz, chunk.data(), static_cast<unsigned>(chunk.size()));
    if (got < 0) error = EIO;
    if (got <= 0) break;
    for (int done = 0; error == 0 && done < got;) {
      ssize_t n = ::write(out, chunk.data() + done, static_cast<std::size_t>(got - done));
      if (n < 0 && errno == EINTR) continue;
      if (n < 0) error = errno;
      else if (n == 0) error = ENOSPC;
      else done += static_cast<int>(n);
    }
  }
  if (unzCloseCurrentFile(unz) != UNZ_OK && error == 0) error = EIO;  // UNZ_CRCERROR among others
  return error;
}

// Replaces the file at osTarget with the open entry (platform::replaceFileWith: a failure
// leaves an old file whole, only a regular file is replaced, a read-only one refused).
bool extractCurrent(unzFile unz, const std::string& osTarget) noexcept {
  return platform::replaceFileWith(osTarget, [unz](int out) { return writeCurrent(unz, out); },
                                   false)
      .ok();
}

// minizip's file functions over a descriptor the caller opened: the archive is written into
// the file replaceFileWith gives, never into a path the library opens itself.
voidpf ZCALLBACK openDescriptor(voidpf opaque, const void*, int) {
  const int fd = ::dup(*static_cast<int*>(opaque));
  if (fd < 0) return nullptr;
  std::FILE* file = ::fdopen(fd, "w+b");
  if (file == nullptr) ::close(fd);
  return file;
}

// Writes a new archive holding the open file as its one entry to a descriptor; 0 or the
// error number.
int writeArchive(int out, fileio::InputFile& file, const std::string& name,
                 const struct stat& st) noexcept {
  zlib_filefunc64_def functions;
  fill_fopen64_filefunc(&functions);
  functions.zopen64_file = &openDescriptor;
  functions.opaque = &out;
  zipFile zip = zipOpen2_64("archive", APPEND_STATUS_CREATE, nullptr, &functions);
  if (zip == nullptr) return errno != 0 ? errno : EIO;
  errno = 0;
  bool ok = addEntry(zip, file, name, st);
  if (zipClose(zip, nullptr) != ZIP_OK) ok = false;
  if (ok) return 0;
  return errno != 0 ? errno : EIO;
}

}  // namespace

bool packFile(std::string_view filePath, std::string_view archivePath) noexcept {
  try {
    std::optional<std::string> osFile = entries::osPath(filePath);
    std::optional<std::string> osArchive = entries::osPath(archivePath);
    fileio::InputFile file;
    struct stat st;
    if (!osFile || !osArchive || osArchive->empty() || !file.openOs(*osFile) ||
        ::stat(osFile->c_str(), &st) != 0)
      return false;
    if (entries::sameFile(*osFile, *osArchive)) return false;  // creating it would empty the file
    std::size_t slash = osFile->rfind('/');
    std::string name = slash == std::string::npos ? *osFile : osFile->substr(slash + 1);

    // By the replace rule: a failure leaves an old archive whole and no half-written one
    // behind, only a regular file is replaced (a FIFO is refused without waiting).
    return platform::replaceFileWith(
               *osArchive, [&](int out) { return writeArchive(out, file, name, st); }, false)
        .ok();
  } catch (...) {
    return false;
  }
}

bool unpackFirst(std::string_view archivePath, std::string_view targetPath) noexcept {
  try {
    std::optional<std::string> osArchive = entries::osPath(archivePath);
    if (!osArchive || osArchive->empty()) return false;
    // Opened once, without waiting, and read through that descriptor: the file checked is
    // the file read.
    const int fd = platform::openRegularFile(*osArchive, nullptr);
    if (fd < 0) return false;
    struct Closer {
      int fd;
      ~Closer() { ::close(fd); }
    } closer{fd};
    struct stat st;
    // The archive is opened for writing too: a read-only one (no owner write bit) fails.
    if (::fstat(fd, &st) != 0 || !(st.st_mode & S_IWUSR) || ::access(osArchive->c_str(), R_OK | W_OK) != 0)
      return false;
    std::string target;
    objmodel::getFullPath(std::string(targetPath).c_str(), target);
    if (target.empty()) return false;

    unzFile unz = zipfd::openArchive(&fd);
    if (unz == nullptr) return false;
    bool ok = false;
    unz_file_info64 info{};
    char name[4096];
    if (unzGoToFirstFile(unz) == UNZ_OK &&
        unzGetCurrentFileInfo64(unz, &info, name, sizeof name, nullptr, 0, nullptr, 0) == UNZ_OK &&
        !(info.flag & 1)) {  // encrypted: no password is given
      std::string_view entry(name);
      if (!entry.empty() && (entry.back() == '/' || entry.back() == '\\')) {
        ok = entries::createFolder(target);
      } else {
        platform::createPathFolders(target.c_str());
        std::optional<std::string> osTarget = entries::osPath(target);
        ok = osTarget && !osTarget->empty() && !entries::sameFile(*osArchive, *osTarget) &&
             extractCurrent(unz, *osTarget);
      }
    }
    unzClose(unz);
    return ok;
  } catch (...) {
    return false;
  }
}

namespace {

// (file, archive), both unchanged: packs even when the call wants no result, since the
// archive written is the service's work.
uint8_t compressFile(YUB_IEntry*, YUB_CallRecord* r) noexcept {
  if (!argsAre(r, 2)) return 0;
  std::string file, archivePath;
  if (!textArg(r->argv[0], file) || !textArg(r->argv[1], archivePath)) return 0;
  return answerBool(r, packFile(file, archivePath));
}

// (archive, target), both unchanged.
uint8_t uncompressFile(YUB_IEntry*, YUB_CallRecord* r) noexcept {
  if (!argsAre(r, 2)) return 0;
  std::string archivePath, target;
  if (!textArg(r->argv[0], archivePath) || !textArg(r->argv[1], target)) return 0;
  return answerBool(r, unpackFirst(archivePath, target));
}

constexpr Row kRows[] = {
    {"Util::compressFile", &compressFile},
    {"Util::uncompressFile", &uncompressFile},
};

}  // namespace
}  // namespace util::archive

namespace util {
std::span<const Row> archiveRows() { return archive::kRows; }
}  // namespace util
