#include "platform/whole_file.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "yubtest/temp_folder.h"

namespace fs = std::filesystem;

TEST(WholeFile, ReadTable) {
  yubtest::TempFolder folder;
  folder.write("empty.txt", "");
  folder.write("text.txt", "a\r\nb");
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
    std::string text = "unchanged";
    EXPECT_EQ(platform::readFileToString(c.path, text), c.read);
    EXPECT_EQ(text, c.text);
  }
}

TEST(WholeFile, WriteMakesFoldersReplacesAndEndsWithOneZeroByte) {
  yubtest::TempFolder folder;
  const std::string path = folder.sys("a/b\\c.yub");
  ASSERT_TRUE(platform::writeStringToFile(path, "longer text"));
  ASSERT_TRUE(platform::writeStringToFile(path, "short"));
  EXPECT_EQ(folder.read("a/b/c.yub"), std::string("short\0", 6));
  std::string back;
  EXPECT_TRUE(platform::readFileToString(path, back));
  EXPECT_EQ(back, "short");

  folder.write("file", "x");  // a file where a folder is needed
  EXPECT_FALSE(platform::writeStringToFile(folder.sys("file/inner.txt"), "t"));
  EXPECT_FALSE(platform::writeStringToFile(folder.sys("a"), "t"));  // a folder
}
