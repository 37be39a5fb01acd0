// The script path from the command line: how a typed path reaches the system.
#include "host/scripts/script_path.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "platform/ospath.h"
#include "yubtest/temp_folder.h"

namespace {

TEST(ScriptPath, TypedPathsBecomeAbsoluteDriveForm) {
  struct Case {
    const char* typed;
    const char* current;
    const char* expected;
  } cases[] = {
      {"a.yub", "", ""},  // relative, and no current folder to place it in
      {"a.yub", "/home/u/work", "Z:/home/u/work/a.yub"},
      {"./sub/../b.yub", "/home/u/work", "Z:/home/u/work/b.yub"},
      {"../x.yubc", "/home/u/work", "Z:/home/u/x.yubc"},
      {"/tmp//d/./e.yub", "/home/u/work", "Z:/tmp/d/e.yub"},
      {"Z:/tmp/../f.yub", "/home/u/work", "Z:/tmp/../f.yub"},  // drive form: as typed
      {"c:\\dir\\g.yub", "/home/u/work", "c:\\dir\\g.yub"},
      // UTF-8 on the command line, GBK inside the system ("脚本").
      {"\xE8\x84\x9A\xE6\x9C\xAC.yub", "/home/u", "Z:/home/u/\xBD\xC5\xB1\xBE.yub"},
      {"Z:/tmp/\xE8\x84\x9A.yub", "/home/u", "Z:/tmp/\xBD\xC5.yub"},  // drive form too
      // A letter GBK lacks ("naïve"), typed or in the current folder: no path, not "na?ve".
      {"na\xC3\xAF" "ve.yub", "/home/u", ""},
      {"Z:/tmp/na\xC3\xAF" "ve.yub", "/home/u", ""},
      {"a.yub", "/home/na\xC3\xAF" "ve", ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.typed);
    EXPECT_EQ(hostscripts::systemScriptPath(c.typed, c.current), c.expected);
  }
}

// A leading backslash names a page path of the web root beside the program folder (how the
// browser starts console scripts); drive form and operating-system paths are unaffected.
TEST(ScriptPath, BackslashPathsLieInTheWebRoot) {
  platform::setProgramFolder("Z:/opt/yub/bin");
  struct Case {
    const char* typed;
    const char* expected;
  } cases[] = {
      {"\\a.yubc", "Z:/opt/yub/wwwroot/a.yubc"},
      {"\\my scripts\\b.yubc", "Z:/opt/yub/wwwroot/my scripts/b.yubc"},
      {"\\\xE8\x84\x9A.yubc", "Z:/opt/yub/wwwroot/\xBD\xC5.yubc"},  // UTF-8 in, GBK out
      {"\\na\xC3\xAF" "ve.yubc", ""},                                  // GBK lacks "ï"
      {"/opt/c.yubc", "Z:/opt/c.yubc"},
      {"Z:\\opt\\d.yubc", "Z:\\opt\\d.yubc"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.typed);
    EXPECT_EQ(hostscripts::systemScriptPath(c.typed, "/home/u"), c.expected);
  }
  platform::setProgramFolder("");
}

TEST(ScriptPath, PageTemplatesByExtension) {
  struct Case {
    const char* path;
    bool templ;
  } cases[] = {
      {"", false},         {"yubx", false},       {"a.yub", false},   {"a.yubc", false},
      {"a.yubx.yub", false}, {"a.yubx", true},    {"A.YUBX", true},   {"Z:/w/p.YubX", true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.path);
    EXPECT_EQ(hostscripts::isPageTemplate(c.path), c.templ);
  }
}

TEST(ScriptPath, RegularFilesOnly) {
  yubtest::TempFolder folder;
  folder.write("Script.yub", "printLn 1;");
  std::filesystem::create_directory(folder.path("dir.yub"));
  struct Case {
    std::string path;
    bool file;
  } cases[] = {
      {"", false},
      {platform::fromOsPath(folder.path("missing.yub")), false},
      {platform::fromOsPath(folder.path("dir.yub")), false},
      {platform::fromOsPath(folder.path("Script.yub")), true},
      {platform::fromOsPath(folder.path("script.YUB")), true},  // found as the system finds it
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.path);
    EXPECT_EQ(hostscripts::isRegularFile(c.path), c.file);
  }
}

}  // namespace
