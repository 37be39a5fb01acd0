// The program folder, full paths, the page-path resolver and file-name parts.
#include <gtest/gtest.h>
#include <unistd.h>

#include "objmodel/paths.h"
#include "platform/ospath.h"

using namespace objmodel;

namespace {

// Puts the program folder somewhere known while it lives.
class ProgramFolderScope {
public:
  explicit ProgramFolderScope(const char* folder) { platform::setProgramFolder(folder); }
  ~ProgramFolderScope() { platform::setProgramFolder(""); }
};

// The current folder as getFullPath sees it.
std::string currentFolder() {
  char buffer[4096];
  EXPECT_NE(::getcwd(buffer, sizeof buffer), nullptr);
  std::string folder = platform::fromOsPath(buffer);
  return folder == "Z:/" ? "Z:" : folder;
}

TEST(Paths, ResolvePagePath) {
  ProgramFolderScope program("Z:/opt/app/bin");
  struct {
    const char* path;
    const char* base;
    const char* expect;
  } cases[] = {
      {"%/data/x.ini", nullptr, "Z:/opt/app/data/x.ini"},
      {"%data", nullptr, "Z:/opt/appdata"},  // no separator added after the parent
      {"/yubBrowserData/a.txt", nullptr, "Z:/opt/app/wwwroot/yubBrowserData/a.txt"},
      {"\\a\\b", nullptr, "Z:/opt/app/wwwroot/a/b"},
      {"pages/a.sca", nullptr, "Z:/opt/app/bin/pages/a.sca"},
      {"pages/a.sca", "", "Z:/opt/app/bin/pages/a.sca"},
      {"a.sca", "Z:/srv/site/", "Z:/srv/site/a.sca"},
      {"../lib/x", nullptr, "Z:/opt/app/lib/x"},
      {"", nullptr, "Z:/opt/app/bin/"},
      {nullptr, nullptr, "Z:/opt/app/bin/"},
      {"Z:/tmp/x", nullptr, "Z:/tmp/x"},
      {"D:\\x\\y.txt", nullptr, "D:/x/y.txt"},
      {"C:/a/./b/../c//d", nullptr, "C:/a/c/d"},
      {"C:/..", nullptr, "C:/"},  // ".." stops at the root
      {"C:", nullptr, "Z:/opt/app/bin/C:"},  // two bytes only: not a drive path
      {"%/../../../..", nullptr, "Z:/"},
  };
  for (auto& c : cases) {
    SCOPED_TRACE(c.path ? c.path : "(null)");
    std::string out = "old";
    EXPECT_TRUE(resolvePagePath(c.path, out, c.base));
    EXPECT_EQ(out, c.expect);
  }
  // Past the platform's limit (even one that would fold to a short path): no file, at once.
  std::string longPath = "Z:/a";
  while (longPath.size() < kPathLimit) longPath += "/x/..";
  std::string out = "old";
  EXPECT_TRUE(resolvePagePath(longPath.c_str(), out));
  EXPECT_EQ(out, "");
}

TEST(Paths, ProgramFolderAtTheRootHasNoParent) {
  ProgramFolderScope program("Z:");
  std::string out;
  resolvePagePath("%/x", out);
  EXPECT_EQ(out, "Z:/x");
  resolvePagePath("a", out);
  EXPECT_EQ(out, "Z:/a");
}

TEST(Paths, ExeAndParentFolder) {
  {
    ProgramFolderScope program("Z:\\opt\\app\\bin");
    std::string exe;
    EXPECT_TRUE(getExeFolder(exe));
    EXPECT_EQ(exe, "Z:/opt/app/bin");
  }
  std::string real;
  getExeFolder(real);
  EXPECT_EQ(real.substr(0, 3), "Z:/");  // the real one, in drive form

  struct {
    const char* path;
    bool ok;
    const char* expect;
  } cases[] = {
      {"Z:/a/b", true, "Z:/a"},
      {"Z:\\a\\b\\", true, "Z:\\a\\b"},
      {"/a", true, ""},
      {"Z:/a/\xb1\xed", true, "Z:/a"},
      {"Z:/\x81\x5c", true, "Z:"},  // the "\" is the second byte of a character
      {"name", false, "old"},
      {nullptr, false, "old"},
  };
  for (auto& c : cases) {
    SCOPED_TRACE(c.path ? c.path : "(null)");
    std::string out = "old";
    EXPECT_EQ(getParentFolder(out, c.path), c.ok);
    EXPECT_EQ(out, c.expect);
  }
  std::string longPath(kPathLimit, 'a');
  longPath[1] = '/';
  std::string out = "old";
  EXPECT_FALSE(getParentFolder(out, longPath.c_str()));
  EXPECT_EQ(out, "old");
}

TEST(Paths, FullPath) {
  const std::string cwd = currentFolder();
  struct {
    const char* path;
    std::string expect;
  } cases[] = {
      {"rel/x.txt", cwd + "/rel/x.txt"},
      {"./a/../b", cwd + "/b"},
      {"/etc/hosts", "Z:/etc/hosts"},
      {"\\etc\\hosts", "Z:/etc/hosts"},
      {"Z:/a/b/", "Z:/a/b/"},  // a trailing separator stays
      {"Z:/a/b/.", "Z:/a/b"},
      {"Z:/\x81\x5c/x", "Z:/\x81\x5c/x"},  // no separator inside a character
      {"", ""},
      {nullptr, ""},
  };
  for (auto& c : cases) {
    SCOPED_TRACE(c.path ? c.path : "(null)");
    std::string out = "old";
    EXPECT_TRUE(getFullPath(c.path, out));
    EXPECT_EQ(out, c.expect);
  }
  // Too long for the platform: the empty string.
  std::string longPath = "Z:/" + std::string(kPathLimit, 'a');
  std::string out = "old";
  EXPECT_TRUE(getFullPath(longPath.c_str(), out));
  EXPECT_EQ(out, "");
}

TEST(Paths, FileNameParts) {
  struct {
    const char* path;
    const char* name;
    const char* extension;
  } cases[] = {
      {"Z:/a/page.sca", "page", ".sca"},
      {"Z:\\a.b\\archive.tar.gz", "archive.tar", ".gz"},
      {"Z:/a.b/noext", "noext", ""},
      {"file.", "file", "."},
      {"Z:/a/", "", ""},
      {"\xb1\xed.txt", "\xb1\xed", ".txt"},
      {nullptr, "", ""},
  };
  for (auto& c : cases) {
    SCOPED_TRACE(c.path ? c.path : "(null)");
    std::string extension = "old", name = "old", only = "old";
    splitFileName(&extension, &name, c.path);
    getFileExtension(only, c.path);
    EXPECT_EQ(name, c.name);
    EXPECT_EQ(extension, c.extension);
    EXPECT_EQ(only, c.extension);
    splitFileName(nullptr, &name, c.path);  // either out may be absent
    splitFileName(&extension, nullptr, c.path);
  }
}

}  // namespace
