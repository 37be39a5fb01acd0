// "Util::compressFile" and "Util::uncompressFile": one-file ZIP archives through minizip.
#include "util/files/archives.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <sys/statvfs.h>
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
#include "platform/long_work.h"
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
// Room an extracted entry leaves free on its file system: enough that the system and the
// program's own files (logs, settings, the next page) still find room.
constexpr uint64_t kDiskReserve = uint64_t{256} << 20;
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
  // In chunks with the script lock let go (platform/long_work.h); a stop between two of them
  // fails the entry, and with it the archive, which is then not kept.
  const platform::WorkEnd end = platform::runChunked(platform::LongWork::Lock::LetGo, [&] {
    for (std::size_t done = 0; done < platform::kChunkBytes;) {
      int64_t got = file.read(chunk.data(), chunk.size());
      if (got < 0) return platform::ChunkStep::Failed;
      if (got == 0) return platform::ChunkStep::Done;
      if (zipWriteInFileInZip(zip, chunk.data(), static_cast<unsigned>(got)) != ZIP_OK)
        return platform::ChunkStep::Failed;
      done += static_cast<std::size_t>(got);
    }
    return platform::ChunkStep::More;
  });
  if (end == platform::WorkEnd::Stopped) errno = ECANCELED;
  const bool ok = end == platform::WorkEnd::Done;
  return zipCloseFileInZip(zip) == ZIP_OK && ok;
}

// Writes the open entry's bytes to a descriptor, in chunks with the script lock let go
// (platform/long_work.h); 0, or the error number (EIO for a read or CRC error of the
// archive or a stream that ends before the size the entry declares, ECANCELED when the
// calling thread was stopped between two chunks). minizip inflates no further than the
// declared size, and checks the CRC only when it got there.
int writeCurrent(unzFile unz, int out, uint64_t declared) noexcept {
  if (unzOpenCurrentFile(unz) != UNZ_OK) return EIO;
  int error = 0;
  std::vector<char> chunk(kChunk);
  uint64_t total = 0;
  const platform::WorkEnd end = platform::runChunked(platform::LongWork::Lock::LetGo, [&] {
    for (std::size_t written = 0; written < platform::kChunkBytes;) {
      int got = unzReadCurrentFile(unz, chunk.data(), static_cast<unsigned>(chunk.size()));
      if (got < 0 || (got == 0 && total != declared)) error = EIO;
      if (got <= 0) return error == 0 ? platform::ChunkStep::Done : platform::ChunkStep::Failed;
      for (int done = 0; error == 0 && done < got;) {
        ssize_t n = ::write(out, chunk.data() + done, static_cast<std::size_t>(got - done));
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) error = errno;
        else if (n == 0) error = ENOSPC;
        else done += static_cast<int>(n);
      }
      if (error != 0) return platform::ChunkStep::Failed;
      written += static_cast<std::size_t>(got);
      total += static_cast<uint64_t>(got);
    }
    return platform::ChunkStep::More;
  });
  if (end == platform::WorkEnd::Stopped) error = ECANCELED;
  if (unzCloseCurrentFile(unz) != UNZ_OK && error == 0) error = EIO;  // UNZ_CRCERROR among others
  return error;
}

// Replaces the file at osTarget with the open entry (platform::replaceFileWith: a failure
// leaves an old file whole, only a regular file is replaced, a read-only one refused).
bool extractCurrent(unzFile unz, const std::string& osTarget, uint64_t declared) noexcept {
  return platform::replaceFileWith(
             osTarget, [unz, declared](int out) { return writeCurrent(unz, out, declared); },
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

bool entryFitsOnDisk(const std::string& osTarget, uint64_t size) noexcept {
  std::string folder = osTarget.substr(0, osTarget.rfind('/') + 1);
  if (folder.empty()) folder = ".";
  struct statvfs fs;
  if (::statvfs(folder.c_str(), &fs) != 0) return true;
  const unsigned __int128 room = static_cast<unsigned __int128>(fs.f_bavail) * fs.f_frsize;
  return static_cast<unsigned __int128>(size) + kDiskReserve <= room;
}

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
             entryFitsOnDisk(*osTarget, info.uncompressed_size) &&
             extractCurrent(unz, *osTarget, info.uncompressed_size);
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
