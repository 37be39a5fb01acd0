// The API documentation folder, its subset lists, adding APIs and the debug switch, with
// the real runtime and data store.
#include <algorithm>
#include <set>

#include "api_catalog.h"
#include "platform/debug.h"
#include "tool_fixture.h"

namespace scripttool_test {
namespace {

// The fixture fills the API folder with cases: three ".yub" files whose suffixes differ in case,
// two other suffixes, a folder named like a script, and two list files. Each list row is a name, a
// tab and a file. The rows include a blank line, a row with no file, and a row naming a file that
// is absent.
class CatalogTest : public ToolTest {
protected:
  void SetUp() override {
    ToolTest::SetUp();
    writeApi("trim.yub", "<% printLn trim(' a '); %>\r\n");
    writeApi("Abs.YUB", "");
    writeApi("zeta.yub", "");
    writeApi("notes.txt", "");
    writeApi("page.yubx", "");
    writeApi("folder.yub/inner", "");  // a folder is not listed
    writeApi("math.lst", "abs\tAbs.YUB\r\n\r\nsqrt\r\n");
    writeApi("string.lst", "trim\ttrim.yub\r\nreverse\treverse.yub\r\n");
  }
};

// Subsets -1 and 0 both list the folder's ".yub" files. The list subsets give the name column in
// file order, with the blank line skipped, the file-less "sqrt" row kept, and "reverse" kept even
// though its file is missing.
TEST_F(CatalogTest, FolderAndListFilesFillTheList) {
  loadRuntime();
  scripttool::ScriptTool& logic = makeTool();
  EXPECT_EQ(logic.apiFolder(), folder.sys("doc/yubScript/APIs"));
  struct Case {
    int subset;
    std::vector<std::string> names;
  } cases[] = {
      {99, {}},  // no such subset: an empty path, nothing read
      {3, {}},   // no system.lst
      {-1, {"Abs.YUB", "trim.yub", "zeta.yub"}},
      {0, {"Abs.YUB", "trim.yub", "zeta.yub"}},
      {1, {"abs", "sqrt"}},
      {2, {"trim", "reverse"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.subset);
    EXPECT_EQ(logic.fillApiList(c.subset), c.names);
  }
}

// For subset 0 the row's text is the file name. For a list subset it is the row's file column that
// is used. A missing selection, a row past the end, or a row with no file all give nullopt.
TEST_F(CatalogTest, CurrentApiFileFromTheListTextOrTheRowsFileName) {
  loadRuntime();
  scripttool::ScriptTool& logic = makeTool();
  const std::string apis = folder.sys("doc/yubScript/APIs");
  logic.fillApiList(1);
  EXPECT_EQ(logic.currentApiFile(1, -1, "abs"), std::nullopt);  // no selection
  EXPECT_EQ(logic.currentApiFile(1, 1, "sqrt"), std::nullopt);  // row without a file name
  EXPECT_EQ(logic.currentApiFile(1, 5, "x"), std::nullopt);     // no such row
  EXPECT_EQ(logic.currentApiFile(1, 0, "abs"), apis + "/Abs.YUB");

  // "All Apis" + trim.yub and "String Apis" + the row naming trim.yub load the same text.
  logic.fillApiList(0);
  std::optional<std::string> listed = logic.currentApiFile(0, 1, "trim.yub");
  logic.fillApiList(2);
  std::optional<std::string> named = logic.currentApiFile(2, 0, "trim");
  ASSERT_TRUE(listed && named);
  EXPECT_EQ(scripttool::ScriptTool::readScript(*listed), "<% printLn trim(' a '); %>\r\n");
  EXPECT_EQ(scripttool::ScriptTool::readScript(*named), scripttool::ScriptTool::readScript(*listed));
  EXPECT_EQ(scripttool::ScriptTool::readScript(apis + "/missing.yub"), std::nullopt);
}

// No loadRuntime is needed here. A cancelled name or an empty name adds nothing. Adding "foo" a
// second time is refused and does not truncate the existing file.
TEST_F(CatalogTest, AddApiMakesOneEmptyFileOnce) {
  scripttool::ScriptTool& logic = makeTool();
  prompts.apiName = std::nullopt;  // cancelled
  EXPECT_FALSE(logic.addApi());
  prompts.apiName = "";
  EXPECT_FALSE(logic.addApi());
  prompts.apiName = "foo";
  EXPECT_TRUE(logic.addApi());
  EXPECT_EQ(folder.read("doc/yubScript/APIs/foo.yub"), "");
  folder.write("doc/yubScript/APIs/foo.yub", "kept");
  EXPECT_FALSE(logic.addApi());
  EXPECT_EQ(folder.read("doc/yubScript/APIs/foo.yub"), "kept");
}

// saveScript creates the missing folders and writes the text byte for byte, with no line ends
// added.
TEST_F(CatalogTest, SaveAndLoadScriptFiles) {
  scripttool::ScriptTool& logic = makeTool();
  const std::string path = folder.sys("doc/new/folder/saved.yub");
  ASSERT_TRUE(scripttool::ScriptTool::saveScript(path, "<% print 1; %>"));
  EXPECT_EQ(folder.read("doc/new/folder/saved.yub"), "<% print 1; %>");  // nothing added

  EXPECT_EQ(logic.loadScriptFile(), std::nullopt);  // cancelled
  // prompts.asked records "initialName|filter|suffix". The tool passes the bin folder with
  // backslashes and the pattern list appended, so the expected string is rewritten the same way.
  std::string initial = folder.sys("bin") + "/*.yub;*.yubx;*.yubc;*.SCA;*.txt";
  std::replace(initial.begin(), initial.end(), '/', '\\');
  EXPECT_EQ(prompts.asked, initial + "|yub;yubx;yubc;SCA;txt|yub");
  prompts.file = path;
  EXPECT_EQ(logic.loadScriptFile(), "<% print 1; %>");
}

// Each case builds a fresh tool, which reads the ini when it is built. The first case runs before
// any ini has been written; each later case overwrites the file. Only "debug=1" under "[option]"
// turns debugging on.
TEST_F(CatalogTest, DebugSwitchFollowsTheIniKey) {
  struct Case {
    const char* ini;  // null: no ini file
    bool enabled;
  } cases[] = {
      {nullptr, false},
      {"[option]\r\nother=1\r\n", false},
      {"[option]\r\ndebug=0\r\n", false},
      {"[other]\r\ndebug=1\r\n", false},
      {"[option]\r\ndebug=1\r\n", true},
  };
  loadRuntime();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.ini ? c.ini : "none");
    if (c.ini) folder.write("bin/yubScriptTool.ini", c.ini);
    EXPECT_EQ(makeTool().debugEnabled(), c.enabled);
  }
}

// With no runtime loaded, the ini's debug=1 has no effect and list subsets come back empty. The
// folder listing still works, and execute adds nothing to the buffer.
TEST_F(CatalogTest, WithoutTheRuntimeNothingIsListedAndDebugIsOff) {
  folder.write("bin/yubScriptTool.ini", "[option]\r\ndebug=1\r\n");
  scripttool::ScriptTool& logic = makeTool();
  EXPECT_FALSE(logic.debugEnabled());
  EXPECT_EQ(logic.fillApiList(1), std::vector<std::string>{});
  EXPECT_EQ(logic.fillApiList(0).size(), 3u);  // the folder listing needs no runtime
  logic.execute("<% print 1; %>");
  EXPECT_EQ(logic.capture().buffer(), "");
}

}  // namespace
}  // namespace scripttool_test

namespace scripttool_test {
namespace {

// The documentation tree the build installs beside bin/: every subset lists something, and
// every row names a script that exists and runs and prints without a compile error or a
// debug line.
TEST(InstalledDocumentation, EverySubsetListsScriptsThatRun) {
  // The tool is scoped inside the braces so that ScriptTool is destroyed before runtime.unload
  // runs. The program folder is reset afterwards so that later tests do not see it.
  const std::string bin = platform::fromOsPath(YUB_BIN_FOLDER);
  platform::setProgramFolder(bin);
  AnsweringPrompts prompts;
  scripttool::ToolRuntime runtime;
  ASSERT_TRUE(runtime.load(bin));
  {
    scripttool::ScriptTool logic(bin, prompts);
    logic.initialise();
    std::vector<std::string> all = logic.fillApiList(0);
    EXPECT_GE(all.size(), 20u);
    int listed = 0;
    // Subset 0, the folder listing, is skipped. Every list subset must give at least one row.
    for (int subset = 1; subset < static_cast<int>(scripttool::kApiSubsets.size()); ++subset) {
      SCOPED_TRACE(scripttool::kApiSubsets[static_cast<std::size_t>(subset)].text);
      std::vector<std::string> names = logic.fillApiList(subset);
      ASSERT_FALSE(names.empty());
      for (int row = 0; row < static_cast<int>(names.size()); ++row) {
        SCOPED_TRACE(names[static_cast<std::size_t>(row)]);
        std::optional<std::string> file = logic.currentApiFile(subset, row, names[row]);
        ASSERT_TRUE(file);
        std::optional<std::string> script = scripttool::ScriptTool::readScript(*file);
        ASSERT_TRUE(script);
        // A new capture for each row, so that only this script's debug output is checked.
        platform::DebugCapture errors;
        logic.test(*script);
        EXPECT_EQ(errors.text(), "");
        EXPECT_NE(logic.capture().buffer().find_first_not_of(" \r\n"), std::string::npos);
        ++listed;
      }
    }
    // The total number of rows run, counted across all subsets.
    EXPECT_GE(listed, 27);
  }
  runtime.unload();
  platform::setProgramFolder("");
}

}  // namespace
}  // namespace scripttool_test
