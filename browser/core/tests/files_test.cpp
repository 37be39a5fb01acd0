// The browser's whole-file reader and writer, on paths in the web-root form.
#include "browser_fixture.h"
#include "base/data_files.h"

namespace browser_test {
namespace {

using FilesTest = BrowserTest;

TEST_F(FilesTest, ReadsAsTheyWereWritten) {
  // Written under the web root, folders made; the file holds exactly the text.
  const std::string text = "line 1\r\n\xd6\xd0\xce\xc4";  // 中文
  ASSERT_TRUE(browser::writeStringToFile("/yubBrowserData/new/a.txt", text));
  EXPECT_EQ(tree.read("wwwroot/yubBrowserData/new/a.txt"), text);
  std::string back;
  ASSERT_TRUE(browser::readFileToString("/yubBrowserData/new/a.txt", back));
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
    EXPECT_EQ(browser::readFileToString(c.path, got), c.read);
    EXPECT_EQ(got, c.text);
  }
  EXPECT_FALSE(browser::writeStringToFile("/yubBrowserData/zero.txt/inner", "x"));
}

}  // namespace
}  // namespace browser_test
