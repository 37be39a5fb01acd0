// Checksums, zlib streams and one-file ZIP archives, called directly.
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <sys/statvfs.h>
#include <unistd.h>
#include <zip.h>

#include <zlib.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <memory>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include "platform/long_work.h"
#include "platform/script_watch.h"
#include "platform/thread_stop.h"

#include "util/files/archives.h"
#include "util/files/checksums.h"
#include "util/files/compression.h"
#include "util/files/file_entries.h"
#include "util/files/md5.h"
#include "yubtest/temp_folder.h"
#include "yubtest/slow_question.h"

namespace runtime_test {
namespace {

using namespace util;

constexpr const char* kFox = "The quick brown fox jumps over the lazy dog";

TEST(Checksums, KnownVectors) {
  struct Case {
    std::string bytes;
    uint32_t crc;
    const char* md5;
  } cases[] = {
      {"", 0, "d41d8cd98f00b204e9800998ecf8427e"},
      {kFox, 0x414FA339, "9e107d9d372bb6826bd81d3542a419d6"},
      {"a", 0xE8B7BE43, "0cc175b9c0f1b6a831c399e269772661"},
      {"12345678901234567890123456789012345678901234567890123456789012345678901234567890",
       0x7CA94A72, "57edf4a22be3c955ac49da2e2107b67a"},  // more than one block
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.bytes);
    EXPECT_EQ(checksum::crc32Of(c.bytes), c.crc);
    EXPECT_EQ(checksum::md5Of(c.bytes), c.md5);
  }
  EXPECT_LT(static_cast<int32_t>(checksum::crc32Of("a")), 0);  // top bit set: a negative int
}

TEST(Checksums, Md5FedInPiecesEqualsOneUpdateAndMisuseChangesNothing) {
  std::string text(1000, 'x');
  for (std::size_t split : {0u, 1u, 55u, 56u, 63u, 64u, 65u, 999u}) {
    SCOPED_TRACE(split);
    checksum::Md5 digest;
    digest.update(text.data(), split);
    digest.update(text.data() + split, text.size() - split);
    digest.finalize();
    EXPECT_EQ(digest.hexDigest(), checksum::md5Of(text));
  }
  checksum::Md5 digest;
  EXPECT_EQ(digest.hexDigest(), "");  // not finalized
  digest.finalize();
  digest.update("more", 4);  // refused
  digest.finalize();         // refused
  EXPECT_EQ(digest.hexDigest(), checksum::md5Of(""));
}

TEST(Checksums, Files) {
  yubtest::ProgramTempFolder dir{"app/bin"};
  dir.write("fox.txt", kFox);
  dir.write("empty.txt", "");
  std::string big(250000, '\0');  // spans several reading chunks of both readers
  for (std::size_t i = 0; i < big.size(); ++i) big[i] = static_cast<char>(i * 7);
  dir.write("big.bin", big);
  std::filesystem::create_directories(dir.os("folder"));
  struct Case {
    const char* name;
    uint32_t crc;
    std::string md5;
  } cases[] = {
      {"fox.txt", 0x414FA339, "9e107d9d372bb6826bd81d3542a419d6"},
      {"empty.txt", 0, "d41d8cd98f00b204e9800998ecf8427e"},
      // Worked out by another program (Python's zlib.crc32 and hashlib.md5).
      {"big.bin", 0xB490E531, "4a292bbe253ba7ebbf640ad40729a91f"},
      {"folder", 0, ""},
      {"missing", 0, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(checksum::fileCrc32(dir.sys(c.name)), c.crc);
    EXPECT_EQ(checksum::fileMd5(dir.sys(c.name)), c.md5);
  }
}

TEST(Compression, TextRoundTripsAndForeignDataFails) {
  std::string text;  // compresses well, but to more than a twentieth
  for (int i = 0; i < 1000; ++i) text += std::to_string(i * 7919 % 1000) + " ";
  std::vector<uint8_t> packed, unpacked;
  ASSERT_TRUE(compression::compress(text, packed, compression::compressRoom(text.size())));
  EXPECT_LT(packed.size(), text.size());
  EXPECT_EQ(packed[0], 0x78);  // a zlib header
  std::string_view stream(reinterpret_cast<const char*>(packed.data()), packed.size());
  ASSERT_TRUE(compression::uncompress(stream, unpacked, compression::uncompressRoom(packed.size())));
  EXPECT_EQ(std::string(unpacked.begin(), unpacked.end()), text);

  // Too little room: more than twenty times the stream.
  std::string zeros(100000, '\0');
  ASSERT_TRUE(compression::compress(zeros, packed, compression::compressRoom(zeros.size())));
  stream = std::string_view(reinterpret_cast<const char*>(packed.data()), packed.size());
  EXPECT_FALSE(compression::uncompress(stream, unpacked, compression::uncompressRoom(packed.size())));

  EXPECT_FALSE(compression::uncompress("not a zlib stream", unpacked, 1000));
  EXPECT_FALSE(compression::uncompress("", unpacked, 0));
  ASSERT_TRUE(compression::compress("", packed, compression::compressRoom(0)));  // empty input
  stream = std::string_view(reinterpret_cast<const char*>(packed.data()), packed.size());
  ASSERT_TRUE(compression::uncompress(stream, unpacked, 10));
  EXPECT_TRUE(unpacked.empty());
  EXPECT_EQ(compression::compressRoom(INT32_MAX), -1);  // no 32-bit buffer holds it
  EXPECT_EQ(compression::uncompressRoom(INT32_MAX / 10), -1);
}

// The output of a command, or "" when it cannot run.
std::string commandOutput(const std::string& command) {
  std::string out;
  if (std::FILE* pipe = ::popen(command.c_str(), "r")) {
    char buf[512];
    for (std::size_t n; (n = std::fread(buf, 1, sizeof buf, pipe)) > 0;) out.append(buf, n);
    ::pclose(pipe);
  }
  return out;
}

TEST(Archives, FileZippedAndUnzippedComesBackByteForByte) {
  yubtest::ProgramTempFolder dir{"app/bin"};
  std::string content;
  for (int i = 0; i < 5000; ++i) content += std::to_string(i * i) + "\n";
  dir.write("src/data.txt", content);
  ASSERT_TRUE(archive::packFile(dir.sys("src/data.txt"), dir.sys("out.zip")));
  ASSERT_TRUE(archive::unpackFirst(dir.sys("out.zip"), dir.sys("made/here/copy.txt")));
  EXPECT_EQ(dir.read("made/here/copy.txt"), content);

  // Standard tools read the archive, and the entry carries only the file's name.
  if (::access("/usr/bin/unzip", X_OK) == 0) {
    std::string listing = commandOutput("unzip -l '" + dir.os("out.zip") + "'");
    EXPECT_NE(listing.find(" data.txt\n"), std::string::npos) << listing;
    EXPECT_EQ(listing.find("src/"), std::string::npos) << listing;
    EXPECT_NE(commandOutput("unzip -tq '" + dir.os("out.zip") + "'").find("No errors"),
              std::string::npos);
  }

  // An existing archive is replaced.
  dir.write("other.txt", "second");
  ASSERT_TRUE(archive::packFile(dir.sys("other.txt"), dir.sys("out.zip")));
  ASSERT_TRUE(archive::unpackFirst(dir.sys("OUT.ZIP"), dir.sys("copy2.txt")));
  EXPECT_EQ(dir.read("copy2.txt"), "second");
}

TEST(Archives, FailuresLeaveNothingHalfMade) {
  yubtest::ProgramTempFolder dir{"app/bin"};
  dir.write("a.txt", "a");
  dir.write("junk.zip", "this is no archive");
  std::filesystem::create_directories(dir.os("folder"));
  EXPECT_FALSE(archive::packFile(dir.sys("missing.txt"), dir.sys("x.zip")));
  EXPECT_FALSE(dir.exists("x.zip"));
  EXPECT_FALSE(archive::packFile(dir.sys("folder"), dir.sys("x.zip")));
  EXPECT_FALSE(archive::packFile(dir.sys("a.txt"), dir.sys("a.txt")));  // itself
  EXPECT_EQ(dir.read("a.txt"), "a");
  EXPECT_FALSE(archive::packFile(dir.sys("a.txt"), dir.sys("no/folder/x.zip")));

  EXPECT_FALSE(archive::unpackFirst(dir.sys("missing.zip"), dir.sys("t.txt")));
  EXPECT_FALSE(archive::unpackFirst(dir.sys("junk.zip"), dir.sys("t.txt")));
  EXPECT_FALSE(dir.exists("t.txt"));

  ASSERT_TRUE(archive::packFile(dir.sys("a.txt"), dir.sys("a.zip")));
  ::chmod(dir.os("a.zip").c_str(), 0444);  // read-only: it is opened for writing too
  EXPECT_FALSE(archive::unpackFirst(dir.sys("a.zip"), dir.sys("t.txt")));
  ::chmod(dir.os("a.zip").c_str(), 0644);
  EXPECT_FALSE(archive::unpackFirst(dir.sys("a.zip"), dir.sys("a.zip")));  // itself
  EXPECT_TRUE(archive::unpackFirst(dir.sys("a.zip"), dir.sys("t.txt")));
}

TEST(Archives, AFolderAsFirstEntryMakesTheTargetAFolder) {
  yubtest::ProgramTempFolder dir{"app/bin"};
  zipFile zip = zipOpen64(dir.os("tree.zip").c_str(), APPEND_STATUS_CREATE);
  ASSERT_NE(zip, nullptr);
  zip_fileinfo info{};
  ASSERT_EQ(zipOpenNewFileInZip64(zip, "inner/", &info, nullptr, 0, nullptr, 0, nullptr, 0, 0, 0),
            ZIP_OK);
  zipCloseFileInZip(zip);
  zipClose(zip, nullptr);
  EXPECT_TRUE(archive::unpackFirst(dir.sys("tree.zip"), dir.sys("out/folder")));
  EXPECT_TRUE(dir.isFolder("out/folder"));
}

// The names in a folder, its subfolders' included.
std::set<std::string> namesIn(const std::string& folder) {
  std::set<std::string> names;
  for (const auto& entry : std::filesystem::recursive_directory_iterator(folder))
    names.insert(entry.path().string());
  return names;
}

using yubtest::stoppedAtTheThirdQuestion;

// Checksums, archives and copies of big files are long native work: a stop between two chunks ends
// the call as a file that cannot be read ends it, and leaves no file half-written, nor a
// temporary, behind; an old archive or target stays as it was.
TEST(LongFileWork, AStopMidWayFailsTheCallAndLeavesNothingHalfWritten) {
  yubtest::ProgramTempFolder dir{"app/bin"};
  // Six chunks of text that packs quickly.
  std::string content;
  while (content.size() < 6 * platform::kChunkBytes)
    content += std::to_string(content.size() * 7919) + "\n";
  dir.write("big.txt", content);
  ASSERT_TRUE(archive::packFile(dir.sys("big.txt"), dir.sys("big.zip")));
  dir.write("old.zip", "the old archive");
  dir.write("old.txt", "the old target");
  struct Case {
    const char* what;
    std::function<bool()> call;  // true when the call failed as a stopped call must
  } cases[] = {
      {"calFileCrc32", [&] { return checksum::fileCrc32(dir.sys("big.txt")) == 0; }},
      {"calFileMd5", [&] { return checksum::fileMd5(dir.sys("big.txt")).empty(); }},
      {"compressFile to a new archive",
       [&] { return !archive::packFile(dir.sys("big.txt"), dir.sys("new.zip")); }},
      {"compressFile over an archive",
       [&] { return !archive::packFile(dir.sys("big.txt"), dir.sys("old.zip")); }},
      {"uncompressFile to a new file",
       [&] { return !archive::unpackFirst(dir.sys("big.zip"), dir.sys("made/new.txt")); }},
      {"uncompressFile over a file",
       [&] { return !archive::unpackFirst(dir.sys("big.zip"), dir.sys("old.txt")); }},
      {"copyFile to a new file",
       [&] { return !entries::copyFile(dir.sys("big.txt"), dir.sys("made/copy.txt")); }},
      {"copyFile over a file",
       [&] { return !entries::copyFile(dir.sys("big.txt"), dir.sys("old.txt")); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    std::set<std::string> before = namesIn(dir.os());
    before.erase(dir.os("made"));  // the target's folders are made before it is written
    bool failed = false;
    EXPECT_EQ(stoppedAtTheThirdQuestion([&] { failed = c.call(); }), 3);
    EXPECT_TRUE(failed);
    std::set<std::string> after = namesIn(dir.os());
    after.erase(dir.os("made"));
    EXPECT_EQ(after, before);
    EXPECT_EQ(dir.read("old.zip"), "the old archive");
    EXPECT_EQ(dir.read("old.txt"), "the old target");
  }
  // Unstopped, the same calls do their work.
  EXPECT_EQ(checksum::fileCrc32(dir.sys("big.txt")), checksum::crc32Of(content));
  EXPECT_EQ(checksum::fileMd5(dir.sys("big.txt")), checksum::md5Of(content));
  ASSERT_TRUE(archive::unpackFirst(dir.sys("big.zip"), dir.sys("old.txt")));
  EXPECT_EQ(dir.read("old.txt"), content);
}

// What an entry writes is bounded by the size it declares, and that by the room on the
// target's file system. An entry whose stream ends before its declared size fails and
// leaves nothing (here a megabyte of zeros declared larger: minizip checks the CRC only at
// the declared end, and the unpacking used to answer success with the megabyte).
TEST(LongFileWork, AnEntryWritesItsDeclaredSizeWithinTheDisksRoom) {
  yubtest::TempFolder disk;
  struct statvfs fs;
  ASSERT_EQ(::statvfs(disk.os().c_str(), &fs), 0);
  const uint64_t room = static_cast<uint64_t>(fs.f_bavail) * fs.f_frsize;
  struct Fit {
    const char* what;
    uint64_t size;
    bool fits;
  } fits[] = {
      {"nothing", 0, true},
      {"a megabyte", 1 << 20, room > (uint64_t{257} << 20)},
      {"all the room", room, false},
      {"an exbibyte", uint64_t{1} << 60, false},
  };
  for (const Fit& f : fits) {
    SCOPED_TRACE(f.what);
    EXPECT_EQ(archive::entryFitsOnDisk(disk.os("x.bin"), f.size), f.fits);
  }

  yubtest::ProgramTempFolder dir{"app/bin"};
  const std::string zeros(1 << 20, '\0');
  std::vector<uint8_t> raw(compressBound(zeros.size()));
  z_stream z{};
  ASSERT_EQ(deflateInit2(&z, Z_DEFAULT_COMPRESSION, Z_DEFLATED, -MAX_WBITS, 8, Z_DEFAULT_STRATEGY),
            Z_OK);
  z.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(zeros.data()));
  z.avail_in = static_cast<uInt>(zeros.size());
  z.next_out = raw.data();
  z.avail_out = static_cast<uInt>(raw.size());
  ASSERT_EQ(deflate(&z, Z_FINISH), Z_STREAM_END);
  raw.resize(z.total_out);
  deflateEnd(&z);
  struct Case {
    const char* what;
    uint64_t declared;
    bool extracts;
  } cases[] = {
      {"declared as it is", zeros.size(), true},
      {"declared a byte larger", zeros.size() + 1, false},
      {"declared as an exbibyte", uint64_t{1} << 60, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    zipFile zip = zipOpen64(dir.os("bomb.zip").c_str(), APPEND_STATUS_CREATE);
    ASSERT_NE(zip, nullptr);
    zip_fileinfo info{};
    ASSERT_EQ(zipOpenNewFileInZip2_64(zip, "zeros.bin", &info, nullptr, 0, nullptr, 0, nullptr,
                                      Z_DEFLATED, Z_DEFAULT_COMPRESSION, 1, 1),
              ZIP_OK);
    ASSERT_EQ(zipWriteInFileInZip(zip, raw.data(), static_cast<unsigned>(raw.size())), ZIP_OK);
    ASSERT_EQ(zipCloseFileInZipRaw64(zip, c.declared, checksum::crc32Of(zeros)), ZIP_OK);
    ASSERT_EQ(zipClose(zip, nullptr), ZIP_OK);
    std::filesystem::remove(dir.os("out.bin"));
    EXPECT_EQ(archive::unpackFirst(dir.sys("bomb.zip"), dir.sys("out.bin")), c.extracts);
    EXPECT_EQ(dir.exists("out.bin"), c.extracts);
  }
}

}  // namespace
}  // namespace runtime_test
