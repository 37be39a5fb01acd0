// LDL pages with the build's runtime and script engine running real scripts from a user
// folder under a temporary program folder.
#include <gtest/gtest.h>

#include <memory>

#include "host/scripts/host.h"
#include "browser/html/ldl_page.h"
#include "objmodel/named_call.h"
#include "yubtest/temp_folder.h"

namespace {

// Shared fixture: one runtime host is opened per suite, while each test gets its own temporary
// program folder for scripts.
class LdlPageTest : public ::testing::Test {
protected:
  static void SetUpTestSuite() {
    std::string error;
    // The host is released into a raw static pointer and deleted in TearDownTestSuite.
    host_ = hostscripts::RuntimeHost::open(YUB_BIN_FOLDER, error).release();
    ASSERT_NE(host_, nullptr) << error;
    constexpr const char* kModules[] = {"yubScriptEngine.so", "yubDataStore.so"};
    // Only the listed modules that are present get mounted, so scripts can run against the data
    // store.
    host_->mountPresent(kModules);
  }
  static void TearDownTestSuite() {
    delete host_;
    host_ = nullptr;
  }

  // Writes a script of the user "ann" (GBK text) into the user's "ldl" folder.
  void writeScript(const std::string& id, const std::string& text) {
    folder_.write("yubBrowserData/user/ann/ldl/" + id + ".yub", text);
  }
  std::string page(const std::string& command) {
    // The sentinel makes it visible when openLdlPage returns without writing any HTML.
    std::string html = "(unchanged)";
    EXPECT_TRUE(html::openLdlPage(command, "ann", html)) << command;
    return html;
  }

  static hostscripts::RuntimeHost* host_;
  yubtest::ProgramTempFolder folder_;  // the program folder is <folder>/bin
};

hostscripts::RuntimeHost* LdlPageTest::host_ = nullptr;

TEST_F(LdlPageTest, CommandsThatNameNoFileOfTheFolderAreRefused) {
  // The refused commands have an empty or missing ID, the wrong scheme, a ".." segment after
  // either slash kind, or a colon in the ID.
  const char* refused[] = {
      "",
      "ldl://query?ID=",
      "ldl://query?ID",
      "http://query?ID=x",
      "ldl://query?ID=../x",
      "ldl://query?ID=..\\x",
      "ldl://query?ID=sub/../../x",
      "ldl://query?ID=sub\\..",
      "ldl://query?ID=..",
      "ldl://query?ID=C:x",
      "ldl://query?ID=x:",
  };
  for (const char* command : refused) {
    SCOPED_TRACE(command);
    std::string html = "(unchanged)";
    // A refused command must also leave the output string exactly as it was.
    EXPECT_FALSE(html::openLdlPage(command, "ann", html));
    EXPECT_EQ(html, "(unchanged)");
  }
  // The prefix in any case; the id keeps its own; dots inside a name are no segment.
  const std::string root = folder_.sys();
  struct Case {
    const char* command;
    std::string path;
  } accepted[] = {
      {"LDL://QUERY?id=MyPage", root + "\\yubBrowserData\\user\\ann\\ldl\\MyPage.yub"},
      {"ldl://query?ID=a..b", root + "\\yubBrowserData\\user\\ann\\ldl\\a..b.yub"},
      {"ldl://query?ID=Sub/x", root + "\\yubBrowserData\\user\\ann\\ldl\\Sub/x.yub"},
  };
  for (const Case& c : accepted) {
    SCOPED_TRACE(c.command);
    // value_or turns a refused command into a string that matches none of the expected paths.
    EXPECT_EQ(html::ldlScriptPath(c.command, "ann").value_or("(refused)"), c.path);
  }
}

TEST_F(LdlPageTest, PropsBecomeTableRows) {
  writeScript("Demo",
              "$$me.props = newObject();\n"
              "$$me.props.name = 'demo';\n"
              "$$me.props.empty = '';\n"
              "$$me.props->push('Section');\n"
              "$$me.props.count = 3;\n"
              "$$me.props.cn = '\xD6\xD0\xCE\xC4';\n");  // "中文" in GBK
  // Each prop becomes a name/value row, and a pushed value becomes a blue heading spanning both
  // columns. Empty and numeric values both show as &nbsp;, and GBK bytes pass through unchanged.
  EXPECT_EQ(page("LDL://QUERY?ID=Demo"),
            "<table border=\"1\">"
            "<td>name</td><td>demo</td><tr />"
            "<td>empty</td><td>&nbsp;</td><tr />"
            "<td colspan=\"2\" > <font size=\"+1\" color=\"blue\">Section</font> </td><tr />"
            "<td>count</td><td>&nbsp;</td><tr />"
            "<td>cn</td><td>\xD6\xD0\xCE\xC4</td><tr />"
            "</table>");
}

TEST_F(LdlPageTest, ScriptsThatGiveNothingShowAnEmptyTable) {
  writeScript("broken", "$$me.props = newObject(;\n");
  writeScript("noprops", "$x = 1;\n");
  writeScript("demo", "$$me.props = newObject(); $$me.props.a = 'b';\n");
  const std::string empty = "<table border=\"1\"></table>";
  // A syntax error, a script without props, and a missing file all give the bare empty table.
  EXPECT_EQ(page("ldl://query?ID=broken"), empty);
  EXPECT_EQ(page("ldl://query?ID=noprops"), empty);
  EXPECT_EQ(page("ldl://query?ID=missing"), empty);
  EXPECT_EQ(page("ldl://query?ID=demo"), "<table border=\"1\"><td>a</td><td>b</td><tr /></table>");

  // Without a runtime no call is made.
  YUB_IEntry* runtime = objmodel::runtimeEntry();
  objmodel::setRuntimeEntry(nullptr);
  const std::string withoutRuntime = page("ldl://query?ID=demo");
  objmodel::setRuntimeEntry(runtime);
  EXPECT_EQ(withoutRuntime, empty);
}

}  // namespace
