// Making the folders of a path and listing a folder, in a private temporary folder.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>

#include "platform/folders.h"
#include "yubtest/current_folder.h"
#include "yubtest/temp_folder.h"

namespace fs = std::filesystem;

namespace {

// A temporary folder made the current one while the test runs; both undone afterwards.
class FolderTest : public ::testing::Test {
protected:
  // The temporary folder in the system's drive form.
  std::string systemRoot() const { return temp.sys(); }
  void touch(const char* name) { temp.write(name, "x"); }

  yubtest::TempFolder temp;
  const fs::path root{temp.path()};
  yubtest::CurrentFolder here{temp.path()};  // left before the folder is removed
};

TEST_F(FolderTest, CreatePathFolders) {
  struct {
    std::string path;
    const char* made;  // folder expected to exist afterwards ("" when nothing)
  } cases[] = {
      {systemRoot() + "/a/b/c/file.txt", "a/b/c"},
      {systemRoot() + "\\d\\e\\", "d/e"},      // separators of either kind
      {"rel/sub/x.ini", "rel/sub"},             // relative: under the current folder
      {systemRoot() + "/A/b/new/f", "a/b/new"},  // an existing folder under another case is used
      {"plainname", ""},
  };
  for (auto& c : cases) {
    SCOPED_TRACE(c.path);
    EXPECT_TRUE(platform::createPathFolders(c.path.c_str()));
    if (*c.made) {
      EXPECT_TRUE(fs::is_directory(root / c.made));
    }
  }
  EXPECT_FALSE(fs::exists(root / "A"));
  EXPECT_FALSE(fs::exists(root / "a/b/c/file.txt"));  // the file name is not a folder
  EXPECT_EQ(fs::current_path(), root);
  EXPECT_FALSE(platform::createPathFolders(nullptr));
}

TEST_F(FolderTest, CreateStopsAtAFolderThatCannotBeMade) {
  touch("blocker");
  EXPECT_TRUE(platform::createPathFolders((systemRoot() + "/blocker/x/y/f").c_str()));
  EXPECT_TRUE(fs::is_regular_file(root / "blocker"));
  EXPECT_FALSE(fs::exists(root / "x"));
}

TEST_F(FolderTest, ListSubFoldersSorted) {
  for (const char* name : {"zeta", "Alpha", "beta", "\xe8\xa1\xa8"})  // 表 in UTF-8 on disk
    fs::create_directory(root / name);
  touch("file.txt");
  std::vector<std::string> list = {"stale"};
  EXPECT_TRUE(platform::listSubFolders(systemRoot(), list));
  EXPECT_EQ(list, (std::vector<std::string>{"Alpha", "beta", "zeta", "\xb1\xed"}));  // GBK names
  // Listed by path: another current folder changes nothing and stays as it was.
  yubtest::CurrentFolder elsewhere{(root / "zeta").string()};
  EXPECT_TRUE(platform::listSubFolders(systemRoot(), list));
  EXPECT_EQ(list.size(), 4u);
  EXPECT_EQ(fs::current_path(), root / "zeta");
  list = {"stale"};
  EXPECT_FALSE(platform::listSubFolders(systemRoot() + "/missing", list));
  EXPECT_TRUE(list.empty());
}

TEST_F(FolderTest, ListFilesSorted) {
  std::vector<std::string> list = {"stale"};
  EXPECT_TRUE(platform::listFiles(systemRoot(), list));
  EXPECT_TRUE(list.empty());
  for (const char* name : {"b.lst", "A.txt", "\xe8\xa1\xa8.ini"})  // 表 in UTF-8 on disk
    touch(name);
  fs::create_directory(root / "folder.lst");
  EXPECT_TRUE(platform::listFiles(systemRoot(), list));
  EXPECT_EQ(list, (std::vector<std::string>{"A.txt", "b.lst", "\xb1\xed.ini"}));  // GBK names
  EXPECT_FALSE(platform::listFiles(systemRoot() + "/missing", list));
  EXPECT_TRUE(list.empty());
}

}  // namespace
