// The file-system work behind the file and folder services, called directly: whole-file
// reading and writing, entries (move, copy, delete, folders), file information, listings,
// drives and the program lookup for documents. Each test works in its own folder.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <sys/statfs.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <vector>

#include "util/files/default_apps.h"
#include "util/files/drives.h"
#include "util/files/file_entries.h"
#include "util/files/file_info.h"
#include "util/files/file_io.h"
#include "util/files/folder_listing.h"
#include "yubtest/current_folder.h"
#include "yubtest/temp_folder.h"

namespace runtime_test {
namespace {

using namespace util;

class FilesTest : public ::testing::Test {
protected:
  // A fresh fixture, and so a fresh folder, is made for each test. sys() gives a path in the form
  // the services take (the tests also build that form by hand with a "Z:" prefix), while os()
  // gives the host path for direct system calls.
  yubtest::ProgramTempFolder dir{"app/bin"};
};

// ---- content ----------------------------------------------------------------------------

TEST_F(FilesTest, ReadTextStopsAtZeroAndTellsMissingFromEmpty) {
  dir.write("empty.txt", "");
  // The length argument keeps the embedded zero byte; built from the bare literal, the string
  // would end at the zero and the file would never hold "cd".
  dir.write("zero.txt", std::string("ab\0cd", 5));
  dir.write("GBK\xE4\xB8\xAD.txt", "x");  // on disk in UTF-8: GBK inside, 中
  std::filesystem::create_directories(dir.os("folder"));
  struct Case {
    const char* name;
    std::optional<std::string> expect;
  } cases[] = {
      {"missing.txt", std::nullopt},
      {"folder", std::nullopt},  // a folder is never a file
      {"empty.txt", ""},
      {"zero.txt", "ab"},
      {"EMPTY.TXT", ""},  // the case-insensitive retry
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // A missing file and a folder both give nullopt, while an empty file gives an empty string, so
    // callers can tell "no file" from "no content".
    EXPECT_EQ(fileio::readText(dir.sys(c.name)), c.expect);
  }
  // This only finds the file if readText converts the double-byte part of the name to the UTF-8
  // name on disk before opening it.
  EXPECT_EQ(fileio::readText(dir.sys("GBK") + "\xD6\xD0.txt"), "x");
}

TEST_F(FilesTest, FilesOfTwoGibibytesOrMoreAreRefused) {
  // Sparse files: no disk space is used.
  for (int64_t size : {int64_t{INT32_MAX} + 1, int64_t{1} << 32}) {
    SCOPED_TRACE(size);
    int fd = ::open(dir.os("big").c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    ASSERT_GE(fd, 0);
    // Extending with ftruncate leaves a hole, which is why the sparse file costs no disk space.
    ASSERT_EQ(::ftruncate(fd, size), 0);
    ::close(fd);
    fileio::InputFile file;
    ASSERT_TRUE(file.open(dir.sys("big")));
    EXPECT_GT(file.size(), fileio::kMaxWholeFile);
    EXPECT_EQ(fileio::readText(dir.sys("big")), std::nullopt);
  }
}

TEST_F(FilesTest, WritesAreBinaryAndTextAppendsWriteCrLf) {
  std::string path = dir.sys("t.txt");
  ASSERT_TRUE(fileio::writeBytes(path, "a\nb", false));
  EXPECT_EQ(dir.read("t.txt"), "a\nb");  // binary: the line feed stays one byte
  ASSERT_TRUE(fileio::appendText(path, "\nc\r\n"));
  // Trace: the appended "\nc\r\n" becomes "\r\nc\r\r\n". The existing CR before the second LF is
  // kept, so it ends up doubled.
  EXPECT_EQ(dir.read("t.txt"), "a\nb\r\nc\r\r\n");  // text mode: every LF becomes CR LF
  ASSERT_TRUE(fileio::appendBytes(path, "\n"));
  EXPECT_EQ(dir.read("t.txt"), "a\nb\r\nc\r\r\n\n");
  // writeBytes truncates, so writing nothing leaves an empty file instead of keeping the old
  // bytes.
  ASSERT_TRUE(fileio::writeBytes(path, "", false));
  EXPECT_EQ(dir.read("t.txt"), "");  // emptied

  EXPECT_TRUE(fileio::appendText(dir.sys("new.txt"), "x"));  // created when missing
  EXPECT_EQ(dir.read("new.txt"), "x");
  EXPECT_FALSE(fileio::appendText(dir.sys("no/such/folder.txt"), "x"));  // no folders made
  EXPECT_FALSE(fileio::writeBytes(dir.sys("no/such/folder.txt"), "x", false));
  EXPECT_TRUE(fileio::writeBytes(dir.sys("made/on/demand.txt"), "x", true));
  EXPECT_EQ(dir.read("made/on/demand.txt"), "x");
  EXPECT_TRUE(fileio::createEmpty(dir.sys("more/empty.txt")));
  EXPECT_EQ(dir.read("more/empty.txt"), "");
  EXPECT_TRUE(fileio::createEmpty(dir.sys("t.txt")));
  std::filesystem::create_directories(dir.os("folder"));
  // A folder is never opened as a target file, either for replacing or for appending.
  EXPECT_FALSE(fileio::writeBytes(dir.sys("folder"), "x", false));
  EXPECT_FALSE(fileio::appendText(dir.sys("folder"), "x"));
}

TEST_F(FilesTest, AppendTextReportsAFailingWrite) {
  // Any write to /dev/full fails for lack of space although opening it for writing works; where
  // the device is absent the test is skipped.
  if (::access("/dev/full", W_OK) != 0) GTEST_SKIP() << "no /dev/full";
  EXPECT_FALSE(fileio::appendText("Z:/dev/full", "x\n"));  // opens, but the write fails
}

// ---- entries ----------------------------------------------------------------------------

TEST_F(FilesTest, MoveNeverReplacesAndCopyDoes) {
  dir.write("a.txt", "A");
  dir.write("b.txt", "B");
  // moveEntry refuses any target that already exists and leaves both files untouched.
  EXPECT_FALSE(entries::moveEntry(dir.sys("a.txt"), dir.sys("b.txt")));
  // The existing b.txt counts as taken even when spelled in another case.
  EXPECT_FALSE(entries::moveEntry(dir.sys("a.txt"), dir.sys("B.TXT")));  // same name, any case
  EXPECT_EQ(dir.read("a.txt"), "A");
  EXPECT_EQ(dir.read("b.txt"), "B");
  EXPECT_FALSE(entries::moveEntry(dir.sys("a.txt"), dir.sys("no/folder/a.txt")));
  EXPECT_FALSE(entries::moveEntry(dir.sys("missing"), dir.sys("c.txt")));
  EXPECT_TRUE(entries::moveEntry(dir.sys("a.txt"), dir.sys("c.txt")));
  EXPECT_FALSE(dir.exists("a.txt"));
  EXPECT_EQ(dir.read("c.txt"), "A");
  EXPECT_TRUE(entries::moveEntry(dir.sys("c.txt"), dir.sys("C.txt")));  // case only
  EXPECT_EQ(dir.read("C.txt"), "A");

  // Unlike moveEntry, copyFile overwrites an existing target.
  EXPECT_TRUE(entries::copyFile(dir.sys("C.txt"), dir.sys("b.txt")));  // replaces
  EXPECT_EQ(dir.read("b.txt"), "A");
  // copyFile creates the missing folders x and y.
  EXPECT_TRUE(entries::copyFile(dir.sys("b.txt"), dir.sys("x/y/z.txt")));  // makes folders
  EXPECT_EQ(dir.read("x/y/z.txt"), "A");
  EXPECT_FALSE(entries::copyFile(dir.sys("b.txt"), dir.sys("B.TXT")));  // onto itself
  EXPECT_EQ(dir.read("b.txt"), "A");
  EXPECT_FALSE(entries::copyFile(dir.sys("x"), dir.sys("folder-copy")));  // not a file
  EXPECT_FALSE(entries::copyFile(dir.sys("missing"), dir.sys("m.txt")));
  EXPECT_FALSE(dir.exists("m.txt"));
}

TEST_F(FilesTest, MoveAcrossFileSystemsCopiesThenDeletes) {
  struct stat here, shm;
  // The test is skipped unless /dev/shm exists, lies on a different device from the test folder
  // (equal st_dev would mean rename just works) and is writable.
  if (::stat("/dev/shm", &shm) != 0 || ::stat(dir.os().c_str(), &here) != 0 ||
      here.st_dev == shm.st_dev || ::access("/dev/shm", W_OK) != 0)
    GTEST_SKIP() << "no second file system to move to";
  std::string other = "/dev/shm/yub-files-XXXXXX";  // this test's folder there
  // mkdtemp rewrites the XXXXXX in place, hence the writable data() buffer; the result is a unique
  // folder.
  ASSERT_NE(::mkdtemp(other.data()), nullptr);
  std::string target = other + "/moved.txt";
  dir.write("a.txt", "cross");
  // A rename cannot cross devices, so this success with the source gone shows moveEntry copied and
  // then deleted.
  EXPECT_TRUE(entries::moveEntry(dir.sys("a.txt"), "Z:" + target));
  EXPECT_FALSE(dir.exists("a.txt"));
  dir.write("b.txt", "second");
  // The existing-target refusal also holds on the cross-device path.
  EXPECT_FALSE(entries::moveEntry(dir.sys("b.txt"), "Z:" + target));  // never replaces
  EXPECT_TRUE(dir.exists("b.txt"));
  std::ifstream in(target);
  EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), {}), "cross");
  // The folder lies outside dir, so the fixture would not clean it up.
  std::filesystem::remove_all(other);
}

TEST_F(FilesTest, FoldersAreMadeAndRemovedOnlyWhenThatWorks) {
  dir.write("file.txt", "x");
  struct Case {
    std::string path;
    bool made;
  } cases[] = {
      {"", false},
      {dir.sys("a/b/c"), true},
      {dir.sys("a/b/c"), true},  // already there
      {dir.sys("d\\e\\"), true},  // "\" separators and a trailing one
      {dir.sys("file.txt/sub"), false},  // a file stands in the way
      {dir.sys("file.txt"), false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.path);
    EXPECT_EQ(entries::createFolder(c.path), c.made);
  }
  EXPECT_TRUE(dir.isFolder("d/e"));
  // removeFolder only removes an empty folder.
  EXPECT_FALSE(entries::removeFolder(dir.sys("a/b")));  // still holds c
  EXPECT_TRUE(entries::removeFolder(dir.sys("a/b/c")));
  EXPECT_FALSE(entries::removeFolder(dir.sys("file.txt")));
  EXPECT_FALSE(entries::removeFile(dir.sys("a")));  // deleteFile never removes a folder
  // The name matches file.txt without regard to case.
  EXPECT_TRUE(entries::removeFile(dir.sys("FILE.txt")));
  EXPECT_FALSE(dir.exists("file.txt"));
}

TEST_F(FilesTest, ExistenceAndSize) {
  dir.write("five.txt", "12345");
  std::filesystem::create_directories(dir.os("folder"));
  EXPECT_TRUE(entries::exists(dir.sys("folder")));
  EXPECT_TRUE(entries::exists(dir.sys("FIVE.txt")));
  EXPECT_FALSE(entries::exists(dir.sys("six.txt")));
  // fileSizeLow gives 0 both for a folder and for a missing file, so 0 alone does not show that a
  // file exists.
  EXPECT_EQ(entries::fileSizeLow(dir.sys("five.txt")), 5);
  EXPECT_EQ(entries::fileSizeLow(dir.sys("folder")), 0);
  EXPECT_EQ(entries::fileSizeLow(dir.sys("six.txt")), 0);
}

// ---- information --------------------------------------------------------------------------

TEST_F(FilesTest, FileInformationRecord) {
  // packUtc packs seconds since the epoch as date YYYYMMDD and time HHMMSS. 1700000000 = 19675
  // days (2023-11-14) plus 80000 s, and 80000 s = 22 h 13 min 20 s, giving 221320.
  EXPECT_EQ(fileinfo::packUtc(0).date, 19700101);
  EXPECT_EQ(fileinfo::packUtc(1700000000).date, 20231114);
  EXPECT_EQ(fileinfo::packUtc(1700000000).time, 221320);

  dir.write("plain.txt", "abc");
  dir.write(".hidden", "");
  dir.write("locked.txt", "");
  ::chmod(dir.os("locked.txt").c_str(), 0444);
  std::filesystem::create_directories(dir.os("folder"));
  // Write time 2023-11-14 22:13:20 UTC, access time 2001-09-09 01:46:40 UTC.
  struct timespec times[2] = {{1000000000, 0}, {1700000000, 0}};
  // In the times array, index 0 sets the access time and index 1 the modification time.
  ASSERT_EQ(::utimensat(AT_FDCWD, dir.os("plain.txt").c_str(), times, 0), 0);

  std::optional<fileinfo::Record> plain = fileinfo::read(dir.sys("plain.txt"));
  ASSERT_TRUE(plain);
  // A plain file reports only the archive attribute.
  EXPECT_EQ(plain->attributes, fileinfo::kArchive);
  EXPECT_EQ(plain->sizeLow, 3);
  EXPECT_EQ(plain->sizeHigh, 0);
  EXPECT_EQ(plain->lastWrite.date, 20231114);
  EXPECT_EQ(plain->lastWrite.time, 221320);
  EXPECT_EQ(plain->lastAccess.date, 20010909);
  // 1000000000 s is 01:46:40 on that day, packed as 014640, which as an integer reads 14640.
  EXPECT_EQ(plain->lastAccess.time, 14640);
  // The test cannot set a creation time, so it only checks that one is reported from the epoch on.
  EXPECT_GE(plain->creation.date, 19700101);

  struct Case {
    const char* name;
    int32_t attributes;
  } cases[] = {
      {".hidden", fileinfo::kHidden | fileinfo::kArchive},
      {"locked.txt", fileinfo::kReadOnly | fileinfo::kArchive},
      {"folder", fileinfo::kDirectory},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::optional<fileinfo::Record> info = fileinfo::read(dir.sys(c.name));
    ASSERT_TRUE(info);
    EXPECT_EQ(info->attributes, c.attributes);
  }
  EXPECT_FALSE(fileinfo::read(dir.sys("missing")));

  int fd = ::open(dir.os("sparse").c_str(), O_WRONLY | O_CREAT, 0644);
  // 4 GiB + 7 is 0x100000007: the high 32 bits hold 1 and the low 32 bits hold 7.
  ASSERT_EQ(::ftruncate(fd, (int64_t{1} << 32) + 7), 0);  // 4 GiB + 7: both halves
  ::close(fd);
  std::optional<fileinfo::Record> big = fileinfo::read(dir.sys("sparse"));
  ASSERT_TRUE(big);
  EXPECT_EQ(big->sizeHigh, 1);
  EXPECT_EQ(big->sizeLow, 7);
}

// ---- listings ------------------------------------------------------------------------------

TEST(FolderListing, WildcardsMatchWithoutRegardToCase) {
  // "*.*" matches a name without any dot. "*.txt" must match up to the end of the name. "?" takes
  // exactly one character. An empty pattern matches nothing.
  struct Case {
    const char* pattern;
    const char* name;
    bool match;
  } cases[] = {
      {"*", "anything", true},     {"*.*", "noextension", true}, {"*.txt", "A.TXT", true},
      {"*.txt", "a.txt.bak", false}, {"a?c", "abc", true},       {"a?c", "ac", false},
      {"a*b*c", "aXbYbZc", true},  {"a*b*c", "aXbYbZ", false},   {"", "a", false},
      {"?.txt", "\xD6\xD0.txt", true},  // one double-byte character is one "?"
      {"\xD6\xD0*", "\xD6\xD0\xCE\xC4.txt", true},
      {"**a", "ba", true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.pattern) + " ~ " + c.name);
    EXPECT_EQ(listing::matches(c.pattern, c.name), c.match);
  }
}

TEST_F(FilesTest, ListingsLeaveOutDotsAndSortByteWise) {
  // Writing sub1/x and Sub0/y creates the folders sub1 and Sub0 inside list.
  for (const char* f : {"b.txt", "A.txt", "c.log", "sub1/x", "Sub0/y", ".hidden"})
    dir.write(std::string("list/") + f, "");
  using V = std::vector<std::string>;
  // ".hidden" is listed, so the dots left out are only "." and "..". Byte order puts '.' before
  // uppercase letters and uppercase before lowercase ("A.txt" before "b.txt", "Sub0" before
  // "sub1"). A missing folder gives an empty list, not a failure.
  struct Case {
    std::string pattern;
    listing::Kind kind;
    V names;
  } cases[] = {
      {dir.sys("list/*"), listing::Kind::Folders, V{"Sub0", "sub1"}},
      {dir.sys("list/*.*"), listing::Kind::NonFolders, V{".hidden", "A.txt", "b.txt", "c.log"}},
      {dir.sys("list/*.TXT"), listing::Kind::NonFolders, V{"A.txt", "b.txt"}},
      {dir.sys("list/SUB*"), listing::Kind::Folders, V{"Sub0", "sub1"}},
      {dir.sys("list/*.none"), listing::Kind::NonFolders, V{}},
      {dir.sys("list/missing/*"), listing::Kind::NonFolders, V{}},
      {dir.sys("list/"), listing::Kind::NonFolders, V{}},  // ends in a separator: no name part
      {dir.sys("list/sub1\\*"), listing::Kind::NonFolders, V{"x"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.pattern);
    EXPECT_EQ(listing::find(c.pattern, c.kind), c.names);
  }
  yubtest::CurrentFolder here(dir.os("list"));
  EXPECT_EQ(listing::find("*.log", listing::Kind::NonFolders), V{"c.log"});  // current folder
}

// ---- drives ----------------------------------------------------------------------------------

TEST_F(FilesTest, DisksAndDriveTypes) {
  dir.write("file.txt", "");
  // Sizes are measured for the file system holding the path; a missing path gives 0 and no error.
  EXPECT_GT(drives::totalMiB(dir.sys()), 0);
  EXPECT_LE(drives::freeMiB(dir.sys()), drives::totalMiB(dir.sys()));
  EXPECT_EQ(drives::totalMiB(dir.sys("missing")), 0);
  EXPECT_EQ(drives::driveType(dir.sys("missing")), drives::kNoRoot);
  // driveType answers only for a root; a missing path or a plain file gives kNoRoot.
  EXPECT_EQ(drives::driveType(dir.sys("file.txt")), drives::kNoRoot);
  int32_t root = drives::driveType("Z:/");
  // The host's root file system may be of any kind, so only the range from kRemovable to kRamDisk
  // is checked.
  EXPECT_TRUE(root >= drives::kRemovable && root <= drives::kRamDisk) << root;
  // The drive letter is matched without regard to case.
  EXPECT_EQ(drives::driveType("z:/"), root);
  // Only the drives "Util::getLogicalDrives" lists have a root.
  EXPECT_EQ(drives::driveType("C:/"), drives::kNoRoot);
  EXPECT_EQ(drives::driveType("c:\\"), drives::kNoRoot);
  struct statfs fs;
  // Checked only when /dev/shm really is tmpfs.
  if (::statfs("/dev/shm", &fs) == 0 && fs.f_type == 0x01021994) {  // tmpfs
    EXPECT_EQ(drives::driveType("Z:/dev/shm"), drives::kRamDisk);
  }
}

// ---- programs for documents ----------------------------------------------------------------

// Points the XDG folders and PATH at the test folder while it lives.
class DesktopEnvironment {
public:
  // Each variable's current value is saved, or nullopt when unset, so the destructor can restore
  // it. The system-wide *_DIRS variables point at folders the tests never create, so no host file
  // can answer.
  explicit DesktopEnvironment(const yubtest::TempFolder& dir) {
    for (const char* name : kNames) {
      const char* v = std::getenv(name);
      saved.emplace_back(name, v ? std::optional<std::string>(v) : std::nullopt);
    }
    ::setenv("XDG_DATA_HOME", dir.os("data").c_str(), 1);
    ::setenv("XDG_DATA_DIRS", dir.os("nodata").c_str(), 1);
    ::setenv("XDG_CONFIG_HOME", dir.os("config").c_str(), 1);
    ::setenv("XDG_CONFIG_DIRS", dir.os("noconfig").c_str(), 1);
    ::setenv("PATH", dir.os("bin").c_str(), 1);
  }
  // A variable that was unset before is removed again rather than set to an empty value.
  ~DesktopEnvironment() {
    for (const auto& [name, value] : saved)
      value ? ::setenv(name, value->c_str(), 1) : ::unsetenv(name);
  }

private:
  static constexpr const char* kNames[] = {"XDG_DATA_HOME", "XDG_DATA_DIRS", "XDG_CONFIG_HOME",
                                           "XDG_CONFIG_DIRS", "PATH"};
  // The names are pointers into the static kNames array, so they remain valid for the object's
  // whole life.
  std::vector<std::pair<const char*, std::optional<std::string>>> saved;
};

TEST_F(FilesTest, FindProgramForDocuments) {
  DesktopEnvironment desktop(dir);
  // Each globs2 line is weight:type:pattern; the "#" line is ignored.
  dir.write("data/mime/globs2", "# comment\n50:text/x-yubtest:*.yubt\n50:text/x-other:*.oth\n");
  dir.write("config/mimeapps.list",
            "[Added Associations]\ntext/x-other=gone.desktop;\n"
            "[Default Applications]\ntext/x-yubtest=yubview.desktop;\n");
  // The first word of Exec, yubview, is looked up on PATH; the arguments and %f are not part of
  // the result.
  dir.write("data/applications/yubview.desktop",
            "[Desktop Entry]\nName=Viewer\nExec=yubview --open %f\n");
  dir.write("bin/yubview", "#!/bin/sh\n");
  ::chmod(dir.os("bin/yubview").c_str(), 0755);
  dir.write("docs/a.YUBT", "text");
  dir.write("docs/b.oth", "text");
  dir.write("docs/c.unknown", "text");
  // An executable document counts as its own program.
  dir.write("docs/run.sh", "#!/bin/sh\n");
  ::chmod(dir.os("docs/run.sh").c_str(), 0755);

  EXPECT_EQ(apps::mimeTypeOfName("a.YUBT"), "text/x-yubtest");
  struct Case {
    std::string document, folder;
    std::optional<std::string> program;
  } cases[] = {
      {"a.YUBT", dir.sys("docs"), dir.sys("bin/yubview")},
      {dir.sys("docs/a.yubt"), "", dir.sys("bin/yubview")},  // case-insensitive retry
      {"run.sh", dir.sys("docs"), dir.sys("docs/run.sh")},  // its own program
      {"b.oth", dir.sys("docs"), std::nullopt},  // the registered entry does not exist
      {"c.unknown", dir.sys("docs"), std::nullopt},
      {"missing.yubt", dir.sys("docs"), std::nullopt},
      {"docs", dir.sys(), std::nullopt},  // a folder
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.document);
    EXPECT_EQ(apps::findProgram(c.document, c.folder), c.program);
  }
}

// A FIFO in place of a configuration file is skipped, not waited on (nothing ever writes to
// it): the next list in lookup order answers.
TEST_F(FilesTest, FindProgramSkipsAFifoInPlaceOfAConfigurationFile) {
  DesktopEnvironment desktop(dir);
  // Apart from the FIFO, the only mimeapps.list is under data/applications.
  dir.write("data/mime/globs2", "50:text/x-yubtest:*.yubt\n");
  dir.write("data/applications/mimeapps.list",
            "[Default Applications]\ntext/x-yubtest=yubview.desktop;\n");
  dir.write("data/applications/yubview.desktop", "[Desktop Entry]\nExec=yubview %f\n");
  dir.write("bin/yubview", "#!/bin/sh\n");
  ::chmod(dir.os("bin/yubview").c_str(), 0755);
  dir.write("docs/a.yubt", "text");
  ::mkdir(dir.os("config").c_str(), 0700);
  ASSERT_EQ(::mkfifo(dir.os("config/mimeapps.list").c_str(), 0600), 0);
  EXPECT_EQ(apps::findProgram("a.yubt", dir.sys("docs")), dir.sys("bin/yubview"));
}

}  // namespace
}  // namespace runtime_test
