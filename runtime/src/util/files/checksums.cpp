// The checksum services: CRC-32 and MD5 of bytes in memory and of files.
#include "util/files/checksums.h"

#include <zlib.h>

#include <memory>

#include "platform/long_work.h"
#include "util/family.h"
#include "util/files/byte_args.h"
#include "util/files/file_io.h"
#include "util/files/md5.h"
#include "util/handler.h"

namespace util::checksum {

// Chunk sizes of the file readers (the sizes the services always read with).
constexpr std::size_t kCrcChunk = 102400;
constexpr std::size_t kMd5Chunk = 1024;

uint32_t crc32Of(std::string_view bytes) noexcept {
  uLong crc = ::crc32(0L, Z_NULL, 0);
  // zlib takes lengths as uInt: feed huge inputs in pieces.
  while (!bytes.empty()) {
    std::size_t n = bytes.size() < (1u << 30) ? bytes.size() : (1u << 30);
    crc = ::crc32(crc, reinterpret_cast<const Bytef*>(bytes.data()), static_cast<uInt>(n));
    bytes.remove_prefix(n);
  }
  return static_cast<uint32_t>(crc);
}

std::string md5Of(std::string_view bytes) {
  Md5 digest;
  digest.update(bytes.data(), bytes.size());
  digest.finalize();
  return digest.hexDigest();
}

// Both readers go through the file in chunks of platform::kChunkBytes (long_work.h) with the
// script lock let go: a stop between two chunks ends the reading as a failed read does.
uint32_t fileCrc32(std::string_view systemPath) noexcept {
  fileio::InputFile file;
  if (!file.open(systemPath)) return 0;
  std::unique_ptr<char[]> chunk(new (std::nothrow) char[kCrcChunk]);
  if (!chunk) return 0;
  uLong crc = ::crc32(0L, Z_NULL, 0);
  const platform::WorkEnd end = platform::runChunked(platform::LongWork::Lock::LetGo, [&] {
    for (std::size_t done = 0; done < platform::kChunkBytes;) {
      int64_t got = file.read(chunk.get(), kCrcChunk);
      if (got < 0) return platform::ChunkStep::Failed;  // no checksum rather than a wrong one
      if (got == 0) return platform::ChunkStep::Done;
      crc = ::crc32(crc, reinterpret_cast<const Bytef*>(chunk.get()), static_cast<uInt>(got));
      done += static_cast<std::size_t>(got);
    }
    return platform::ChunkStep::More;
  });
  return end == platform::WorkEnd::Done ? static_cast<uint32_t>(crc) : 0;
}

std::string fileMd5(std::string_view systemPath) {
  fileio::InputFile file;
  if (!file.open(systemPath)) return "";
  Md5 digest;
  char chunk[kMd5Chunk];
  const platform::WorkEnd end = platform::runChunked(platform::LongWork::Lock::LetGo, [&] {
    for (std::size_t done = 0; done < platform::kChunkBytes;) {
      int64_t got = file.read(chunk, sizeof chunk);
      if (got < 0) return platform::ChunkStep::Failed;
      if (got == 0) return platform::ChunkStep::Done;
      digest.update(chunk, static_cast<std::size_t>(got));
      done += static_cast<std::size_t>(got);
    }
    return platform::ChunkStep::More;
  });
  if (end != platform::WorkEnd::Done) return "";
  digest.finalize();
  return digest.hexDigest();
}

namespace {

// (data, length): the CRC as an int holding its 32 bits; 0 for a null pointer or length 0.
uint8_t calCrc32(YUB_IEntry*, YUB_CallRecord* r) noexcept {
  if (!argsAre(r, 2)) return 0;
  if (noResultWanted(r)) return 1;
  bytes::Source source;
  if (!bytes::readSource(r->argv[0], r->argv[1], source) || source.length < 0) return 0;
  if (source.data == nullptr || source.length == 0) return answerInt(r, 0);
  std::optional<std::string_view> data = bytes::liveBytes(source);
  if (!data) return 0;
  return answerInt(r, static_cast<int32_t>(crc32Of(*data)));
}

// (data, length): the MD5 as 32 lower-case hexadecimal digits.
uint8_t calMd5(YUB_IEntry*, YUB_CallRecord* r) noexcept {
  if (!argsAre(r, 2)) return 0;
  if (noResultWanted(r)) return 1;
  bytes::Source source;
  if (!bytes::readSource(r->argv[0], r->argv[1], source)) return 0;
  std::optional<std::string_view> data = bytes::liveBytes(source);
  if (!data) return 0;
  return guarded([&]() -> uint8_t { return answerText(r, md5Of(*data)); });
}

// (path, unchanged): the CRC of the whole file; 0 when it cannot be read.
uint8_t calFileCrc32(YUB_IEntry*, YUB_CallRecord* r) noexcept {
  if (!argsAre(r, 1)) return 0;
  if (noResultWanted(r)) return 1;
  std::string path;
  if (!textArg(r->argv[0], path)) return 0;
  return answerInt(r, static_cast<int32_t>(fileCrc32(path)));
}

// (path, unchanged): the MD5 of the whole file; "" when it cannot be read.
uint8_t calFileMd5(YUB_IEntry*, YUB_CallRecord* r) noexcept {
  if (!argsAre(r, 1)) return 0;
  if (noResultWanted(r)) return 1;
  std::string path;
  if (!textArg(r->argv[0], path)) return 0;
  return guarded([&]() -> uint8_t { return answerText(r, fileMd5(path)); });
}

constexpr Row kRows[] = {
    {"Util::calFileMd5", &calFileMd5},
    {"Util::calFileCrc32", &calFileCrc32},
    {"Util::calMd5", &calMd5},
    {"Util::calCrc32", &calCrc32},
};

}  // namespace
}  // namespace util::checksum

namespace util {
std::span<const Row> checksumRows() { return checksum::kRows; }
}  // namespace util
