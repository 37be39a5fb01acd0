// The browser's whole-file reader and writer, on paths in the web-root form.
#include "browser/core/testing/browser_fixture.h"
#include "host/files/data_files.h"
#include "browser/core/browser_app.h"
#include "yubtest/current_folder.h"

namespace browser_test {
namespace {

using FilesTest = BrowserTest;

TEST_F(FilesTest, ReadsAsTheyWereWritten) {
  // Written under the web root, folders made; the file holds exactly the text.
  const std::string text = "line 1\r\n\xd6\xd0\xce\xc4";  // 中文
  ASSERT_TRUE(hostfiles::writeStringToFile("/yubBrowserData/new/a.txt", text));
  EXPECT_EQ(tree.read("wwwroot/yubBrowserData/new/a.txt"), text);
  std::string back;
  ASSERT_TRUE(hostfiles::readFileToString("/yubBrowserData/new/a.txt", back));
  EXPECT_EQ(back, text);

  struct {
    const char* what;
    const char* path;
    bool read;
    std::string text;
  } cases[] = {
      {"missing: text kept", "/yubBrowserData/none.txt", false, "kept"},
      {"a folder: text kept", "/yubBrowserData", false, "kept"},
      {"empty file", "/yubBrowserData/empty.txt", true, ""},
      {"ends at the first zero", "/yubBrowserData/zero.txt", true, "ab"},
      {"beside the program folder", "%/yubBrowserData/user/u/f.lst", true, "rows"},
  };
  writeWeb("yubBrowserData/empty.txt", "");
  writeWeb("yubBrowserData/zero.txt", std::string("ab\0cd", 5));
  tree.write("yubBrowserData/user/u/f.lst", "rows");
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    std::string got = "kept";
    EXPECT_EQ(hostfiles::readFileToString(c.path, got), c.read);
    EXPECT_EQ(got, c.text);
  }
  EXPECT_FALSE(hostfiles::writeStringToFile("/yubBrowserData/zero.txt/inner", "x"));
}

// The browser's command line names a file as a user writes it: a drive path stays as it is, an
// operating-system path becomes absolute in drive form; one GBK cannot hold is refused.
TEST(CommandLineFile, DrivePathsStayAndOthersAreMadeAbsolute) {
  yubtest::TempFolder folder;
  yubtest::CurrentFolder here(folder.path());
  const std::string cwd = platform::fromOsPath(folder.path());
  struct {
    std::string argument;
    std::optional<std::string> file;
  } cases[] = {
      {"Z:/work/bin/pens.sca", "Z:/work/bin/pens.sca"},
      {"C:\\x\\a.sca", "C:\\x\\a.sca"},
      {"z:rel.sca", "z:rel.sca"},
      {"Z:/\xE6\x96\x87/a.sca", "Z:/\xCE\xC4/a.sca"},  // 文: UTF-8 on the command line, GBK inside
      {"/tmp/a.sca", "Z:/tmp/a.sca"},
      {"pens.sca", cwd + "/pens.sca"},
      {"sub/pens.sca", cwd + "/sub/pens.sca"},
      // ï and ß have no GBK code: "?" in their place would name another file, or none.
      {"/tmp/na\xC3\xAFve.sca", std::nullopt},
      {"Z:/tmp/gro\xC3\x9F.sca", std::nullopt},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.argument);
    EXPECT_EQ(browser::commandLineFile(c.argument), c.file);
  }
}

// An address on the command line is opened as the same address typed; anything else is a file.
TEST(CommandLineFile, PageAddressesAreOpenedAsTyped) {
  struct {
    const char* argument;
    std::optional<std::string> address;
  } cases[] = {
      {"edit:///home/me/p.txt", "edit:///home/me/p.txt"},
      {"EDIT:///home/me/\xE6\x96\x87.txt", "EDIT:///home/me/\xCE\xC4.txt"},  // 文
      {"SCADA:///index.sca", "SCADA:///index.sca"},
      {"http://127.0.0.1/a", "http://127.0.0.1/a"},
      {"file:///tmp/a.sca", "file:///tmp/a.sca"},
      {"/tmp/a.txt", std::nullopt},
      {"Z:/tmp/a.txt", std::nullopt},
      {"notes.txt", std::nullopt},
      {"system://x", std::nullopt},  // no program is started from the command line
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.argument);
    EXPECT_EQ(browser::commandLineAddress(c.argument), c.address);
  }
}

}  // namespace
}  // namespace browser_test
