/*
 * Exercises the whole-file helpers against a temporary folder: readFileToString and
 * writeStringToFile take paths built with folder.sys(), while readWholeFile and openRegularFile
 * take folder.os() paths. Each table test pre-fills its output with a marker string, so a failed
 * read can be told apart from a successful empty one. The write test checks results both directly
 * in the folder and through the reader.
 */
#include "platform/whole_file.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <string>

#include "yubtest/temp_folder.h"

namespace fs = std::filesystem;

TEST(WholeFile, ReadTable) {
  yubtest::TempFolder folder;
  folder.write("empty.txt", "");
  folder.write("text.txt", "a\r\nb");
  // The length is passed explicitly so the embedded zero byte reaches the disk; the table then
  // expects readFileToString to give only "ab", stopping at that byte.
  folder.write("zero.txt", std::string("ab\0cd", 5));
  folder.write("\xE4\xB8\xAD.txt", "cjk");  // 中 on disk, GBK inside the system
  fs::create_directory(folder.path("folder"));

  struct Case {
    std::string path;
    bool read;
    std::string text;  // "unchanged" stays when the read fails
  } cases[] = {
      {folder.sys("missing.txt"), false, "unchanged"},
      {folder.sys("folder"), false, "unchanged"},
      {"", false, "unchanged"},
      {folder.sys("empty.txt"), true, ""},
      {folder.sys("text.txt"), true, "a\r\nb"},
      {folder.sys("zero.txt"), true, "ab"},
      {folder.sys("TEXT.TXT"), true, "a\r\nb"},  // names are found without regard to case
      {folder.sys() + "/\xD6\xD0.txt", true, "cjk"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.path);
    // Reset for each case: the marker shows that a failed read leaves the output alone, while a
    // read of empty.txt clears it.
    std::string text = "unchanged";
    EXPECT_EQ(platform::readFileToString(c.path, text), c.read);
    EXPECT_EQ(text, c.text);
  }
}

TEST(WholeFile, WriteMakesFoldersAndWritesExactlyTheText) {
  yubtest::TempFolder folder;
  // The backslash acts as a separator, so the file lands at a/b/c.yub, and the missing folders a
  // and b are created.
  const std::string path = folder.sys("a/b\\c.yub");
  // Writing the longer text first and the shorter one after checks that the file is cut to the new
  // length.
  ASSERT_TRUE(platform::writeStringToFile(path, "longer text"));
  ASSERT_TRUE(platform::writeStringToFile(path, "short"));
  EXPECT_EQ(folder.read("a/b/c.yub"), "short");  // no zero byte after the text
  std::string back;
  EXPECT_TRUE(platform::readFileToString(path, back));
  EXPECT_EQ(back, "short");

  folder.write("file", "x");  // a file where a folder is needed
  platform::WriteOutcome why;
  EXPECT_FALSE(platform::writeStringToFile(folder.sys("file/inner.txt"), "t", &why));
  EXPECT_EQ(why.problem, platform::WriteProblem::NoFolder);
  EXPECT_FALSE(platform::writeStringToFile(folder.sys("a"), "t", &why));  // a folder
  EXPECT_EQ(why.problem, platform::WriteProblem::NotRegular);
}

// The one reader: only regular files, opened without waiting, within the limit.
TEST(WholeFile, ReadsOnlyRegularFilesWithinTheLimit) {
  yubtest::TempFolder folder;
  folder.write("a.txt", std::string("ab\0c", 4));
  folder.write("empty.txt", "");
  folder.write("ten.txt", "0123456789");
  ASSERT_EQ(::mkfifo(folder.os("fifo").c_str(), 0600), 0);  // no writer: an open would wait
  struct Case {
    std::string path;
    // ten.txt fails with limit 9 but is read with limit 10, so a file exactly at the limit passes.
    int64_t limit;
    bool read;
    std::string content;
  } cases[] = {
      {"", platform::kMaxWholeFile, false, ""},
      {folder.os("missing.txt"), platform::kMaxWholeFile, false, ""},
      {folder.os(), platform::kMaxWholeFile, false, ""},
      {folder.os("fifo"), platform::kMaxWholeFile, false, ""},
      {"/dev/zero", platform::kMaxWholeFile, false, ""},
      {"/dev/null", platform::kMaxWholeFile, false, ""},
      {folder.os("ten.txt"), 9, false, ""},
      {folder.os("ten.txt"), 10, true, "0123456789"},
      {folder.os("a.txt"), platform::kMaxWholeFile, true, std::string("ab\0c", 4)},
      {folder.os("empty.txt"), platform::kMaxWholeFile, true, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.path + " limit " + std::to_string(c.limit));
    std::string out = "untouched";
    EXPECT_EQ(platform::readWholeFile(c.path, out, c.limit), c.read);
    // On success, out is replaced by the content, zero byte included, unlike readFileToString.
    EXPECT_EQ(out, c.read ? c.content : "untouched");
  }
  // A file that reports no size (the proc file system) is read to its end.
  std::string status;
  ASSERT_TRUE(platform::readWholeFile("/proc/self/status", status));
  EXPECT_NE(status.find("Pid:"), std::string::npos);

  int64_t size = -1;
  // Success gives an open descriptor and stores the file size; the caller closes it.
  const int fd = platform::openRegularFile(folder.os("ten.txt"), &size);
  ASSERT_GE(fd, 0);
  EXPECT_EQ(size, 10);
  ::close(fd);
  EXPECT_EQ(platform::openRegularFile(folder.os("fifo"), &size), -1);
}
