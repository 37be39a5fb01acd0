#include "platform/ospath.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <fstream>

#include "yubtest/temp_folder.h"

namespace fs = std::filesystem;

TEST(OsPath, ToOsPathTable) {
  struct Case {
    std::string_view system;
    std::optional<std::string> os;
  } cases[] = {
      {"\xFF" "a", std::nullopt},  // not GBK: refused rather than guessed
      {"Z:/\x81", std::nullopt},
      {std::string_view("/tmp/a\0b", 8), std::nullopt},  // the system would open "/tmp/a"
      {"", ""},
      {"Z:/tmp/a", "/tmp/a"},
      {"c:\\tmp\\a", "/tmp/a"},
      {"Z:", "/"},
      {"Z:tmp", "/tmp"},
      {"/tmp/a", "/tmp/a"},
      {"\\web\\x.yubx", "/web/x.yubx"},
      {"rel\\x.txt", "rel/x.txt"},
      {"1:/x", "1:/x"},                               // not a drive letter
      {"Z:/\xD6\xD0\\a", "/中/a"},                    // 中
      {"Z:/\x81\x5C\\\xD5\x5C", "/乗/誠"},            // trail bytes equal to "\" stay characters
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.system));
    EXPECT_EQ(platform::toOsPath(c.system), c.os);
  }
}

TEST(OsPath, FromOsPathTable) {
  struct Case {
    std::string_view os;
    std::string system;
  } cases[] = {
      {"", ""},
      {"/", "Z:/"},
      {"/tmp/a", "Z:/tmp/a"},
      {"rel/x", "rel/x"},
      {"/中/乗", "Z:/\xD6\xD0/\x81\x5C"},
      {"/a\xF0\x9F\x98\x80" "b", "Z:/a?b"},  // no GBK code for U+1F600
      {"/a\xFF" "b", "Z:/a?b"},              // a file name that is not UTF-8
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.os));
    EXPECT_EQ(platform::fromOsPath(c.os), c.system);
  }
}

TEST(OsPath, ShownPathTable) {
  struct Case {
    std::string_view system;
    std::string shown;
  } cases[] = {
      {"", ""},
      {"Z:/tmp/x/a.txt", "/tmp/x/a.txt"},
      {"z:\\tmp\\x\\a.txt", "/tmp/x/a.txt"},
      {"C:/home/a.txt", "/home/a.txt"},  // any drive stands for the root
      {"Z:", "/"},
      {"Z:/", "/"},
      {"Z:tmp", "/tmp"},
      {"/index.sca", "/index.sca"},              // a page path keeps its meaning
      {"\\yubBrowserData\\a.sca", "/yubBrowserData/a.sca"},
      {"rel\\a.txt", "rel/a.txt"},
      {"1:/x", "1:/x"},                           // not a drive letter
      {"Z:/\xD6\xD0/\x81\x5C.txt", "/\xD6\xD0/\x81\x5C.txt"},  // 中/乗.txt: trail byte kept
      {"Z:\\\x81\x5C\\a", "/\x81\x5C/a"},
      {"Z:/a b/c.txt", "/a b/c.txt"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.system));
    EXPECT_EQ(platform::shownPath(c.system), c.shown);
  }
}

TEST(OsPath, ResolveCaseFindsExistingComponents) {
  yubtest::TempFolder tmp;
  ASSERT_FALSE(tmp.path().empty());
  const std::string root = tmp.path();
  fs::create_directories(root + "/Dir/Sub");
  fs::create_directories(root + "/中文");
  for (const char* file : {"/Dir/Sub/File.TXT", "/中文/A.txt", "/x.TXT", "/X.txt"})
    std::ofstream(root + file) << "x";
  struct Case {
    const char* asked;
    const char* found;
  } cases[] = {
      {"/Dir/Sub/File.TXT", "/Dir/Sub/File.TXT"},
      {"/dir/SUB/file.txt", "/Dir/Sub/File.TXT"},
      {"/DIR/sub/new.txt", "/Dir/Sub/new.txt"},     // a new file lands in the real folder
      {"/nothere/File.TXT", "/nothere/File.TXT"},
      {"/Missing/dir/sub", "/Missing/dir/sub"},     // nothing after a missing component is matched
      {"/中文/a.TXT", "/中文/A.txt"},
      {"/X.TXT", "/X.txt"},                         // several matches: the first in byte order
      {"/x.TXT", "/x.TXT"},                         // an exact match always wins
      {"//dir//./sub/", "/Dir/./Sub/"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.asked);
    EXPECT_EQ(platform::resolveCase(root + c.asked), root + c.found);
  }
  // Relative paths are looked up from the current folder and stay relative.
  const fs::path previous = fs::current_path();
  fs::current_path(root);
  EXPECT_EQ(platform::resolveCase("dir/sub/FILE.txt"), "Dir/Sub/File.TXT");
  fs::current_path(previous);
  // The whole boundary: drive form, GBK, "\" separators, any case.
  EXPECT_EQ(platform::osPathFor(platform::fromOsPath(root) + "\\DIR\\sub\\file.txt"),
            root + "/Dir/Sub/File.TXT");
  EXPECT_EQ(platform::osPathFor("Z:/\xFF"), std::nullopt);
}

TEST(OsPath, ProgramFolderIsTheExecutablesFolderInDriveForm) {
  const fs::path exe = fs::read_symlink("/proc/self/exe");
  const std::string real = platform::programFolder();
  EXPECT_EQ(real, "Z:" + exe.parent_path().string());
  EXPECT_NE(real.back(), '/');
  platform::setProgramFolder("Z:/opt/yub/bin/");
  EXPECT_EQ(platform::programFolder(), "Z:/opt/yub/bin");
  platform::setProgramFolder("");
  EXPECT_EQ(platform::programFolder(), real);
}
