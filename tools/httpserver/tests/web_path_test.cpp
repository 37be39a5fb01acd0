// Request targets, decoding and the web root's files: a real folder.
#include <gtest/gtest.h>

#include <filesystem>

#include "httpserver/web_path.h"
#include "yubtest/current_folder.h"
#include "yubtest/temp_folder.h"

namespace {

using httpserver::fileInRoot;

// The decoding cases expect a malformed or cut-off escape to stay literal, '+' to stay '+' rather
// than become a space, hex digits to match in either case, and an escaped '&' to come back as a
// plain '&'.
TEST(WebPathTest, DecodingAndSplitting) {
  struct Case {
    const char* encoded;
    const char* decoded;
  } cases[] = {
      {"%", "%"},
      {"%4", "%4"},
      {"%zz", "%zz"},
      {"a+b", "a+b"},
      {"%2e%2E", ".."},
      {"%E4%B8%AD", "\xE4\xB8\xAD"},
      {"key=a%26b", "key=a&b"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.encoded);
    EXPECT_EQ(httpserver::percentDecode(c.encoded), c.decoded);
  }
  // Only the first '?' splits the target, so a later '?' stays inside the query.
  httpserver::RequestTarget target = httpserver::splitTarget("/s.yubx?key=a?b");
  EXPECT_EQ(target.path, "/s.yubx");
  EXPECT_EQ(target.query, "key=a?b");
  // A target with no '?' yields an empty query.
  EXPECT_EQ(httpserver::splitTarget("/x").query, "");
  // UTF-8 becomes GBK ("中"); bytes that are no UTF-8 stay as they came.
  EXPECT_EQ(httpserver::systemText("\xE4\xB8\xAD"), "\xD6\xD0");
  EXPECT_EQ(httpserver::systemText("\xD6\xD0"), "\xD6\xD0");
}

// Relative roots are taken from the current folder; every root comes out absolute and normal.
TEST(WebPathTest, RootsBecomeAbsolute) {
  yubtest::TempFolder folder;
  yubtest::CurrentFolder inside(folder.path());
  // The folder is read after `inside` is constructed, so the expected paths use the folder in
  // effect while the cases run.
  const std::string here = std::filesystem::current_path().string();
  struct Case {
    const char* root;
    // An empty root stays empty instead of becoming the current folder; trailing slashes, "." and
    // ".." segments and doubled slashes are all resolved, but "/" stays "/".
    std::string absolute;
  } cases[] = {
      {"", ""},
      {"www", here + "/www"},
      {"./www", here + "/www"},
      {"www/", here + "/www"},
      {"www/../www/./", here + "/www"},
      {".", here},
      {"/srv//www/", "/srv/www"},
      {"/", "/"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.root);
    EXPECT_EQ(httpserver::absoluteRoot(c.root), c.absolute);
  }
}

TEST(WebPathTest, FilesInsideTheRootOnly) {
  yubtest::TempFolder temp;
  temp.write("secret.txt", "s");
  temp.write("www/a.txt", "a");
  temp.write("www/Sub/Page.HTML", "p");
  temp.write("www/docs/index.htm", "i");
  // The empty folder is created directly because it holds no written file, and with no index in
  // it, "/empty" must be refused.
  std::filesystem::create_directories(temp.path("www/empty"));
  const std::string root = temp.path("www");
  struct Case {
    const char* path;
    // The cases expect backslashes to act as separators, so "..\\" cannot escape the root. Names
    // match without regard to case, while the result keeps the on-disk spelling. A folder is
    // served through its index.htm with or without a trailing slash.
    const char* file;  // relative to the temporary folder; nullptr: refused or missing
  } cases[] = {
      {"/../secret.txt", nullptr},
      {"/sub/../../secret.txt", nullptr},
      {"/..\\secret.txt", nullptr},
      {"\\..\\secret.txt", nullptr},
      {"/a.txt/..", nullptr},
      {"/missing.txt", nullptr},
      {"/empty", nullptr},
      {"/a.txt", "www/a.txt"},
      {"//a.txt", "www/a.txt"},
      {"/./sub//page.html", "www/Sub/Page.HTML"},
      {"/SUB/PAGE.html", "www/Sub/Page.HTML"},
      {"\\Sub\\Page.HTML", "www/Sub/Page.HTML"},
      {"/docs/", "www/docs/index.htm"},
      {"/docs", "www/docs/index.htm"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.path);
    std::optional<std::string> file = fileInRoot(root, c.path);
    if (c.file == nullptr)
      EXPECT_FALSE(file) << *file;
    else
      EXPECT_EQ(file.value_or("(none)"), temp.path(c.file));
  }
  // The view is 8 bytes long and carries an embedded NUL; the path must be refused, not cut down
  // to "/a.txt".
  EXPECT_FALSE(fileInRoot(root, std::string_view("/a.txt\0x", 8)));
}

// A symbolic link is followed only while it stays inside the root; the root itself may be a
// link.
TEST(WebPathTest, LinksLeadingOutOfTheRootAreRefused) {
  yubtest::TempFolder temp;
  temp.write("secret.txt", "s");
  temp.write("www/a.txt", "a");
  temp.write("www2/b.txt", "b");
  namespace fs = std::filesystem;
  fs::create_symlink(temp.path("secret.txt"), temp.path("www/out.txt"));
  fs::create_symlink(temp.path(""), temp.path("www/up"));
  fs::create_symlink(temp.path("www2"), temp.path("www/sibling"));
  fs::create_symlink("a.txt", temp.path("www/in.txt"));
  fs::create_directories(temp.path("www/outindex"));
  // An index file that is itself a link out of the root must be refused even when it is reached
  // through its folder.
  fs::create_symlink(temp.path("secret.txt"), temp.path("www/outindex/index.html"));
  // The cases expect results to keep the link's own path: "in.txt" and "rootlink/a.txt" are
  // returned as given, not as their resolved targets.
  fs::create_symlink(temp.path("www"), temp.path("rootlink"));
  struct Case {
    const char* root;
    const char* path;
    const char* file;  // nullptr: refused
  } cases[] = {
      {"www", "/out.txt", nullptr},
      {"www", "/up/secret.txt", nullptr},
      {"www", "/sibling/b.txt", nullptr},
      {"www", "/outindex/", nullptr},
      {"www", "/in.txt", "www/in.txt"},
      {"rootlink", "/a.txt", "rootlink/a.txt"},
      {"rootlink", "/out.txt", nullptr},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.root) + c.path);
    std::optional<std::string> file = fileInRoot(temp.path(c.root), c.path);
    if (c.file == nullptr)
      EXPECT_FALSE(file) << *file;
    else
      EXPECT_EQ(file.value_or("(none)"), temp.path(c.file));
  }
}

}  // namespace
