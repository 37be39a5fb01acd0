// Ini objects made through "DS::newIniObj": reading, writing at once, keeping the file's
// other lines, and ending the object.
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>

#include <gtest/gtest.h>

#include "../src/datastore_module.h"
#include "../src/ini_object.h"
#include "calls.h"
#include "objmodel/proxies.h"
#include "platform/limits.h"
#include "yubtest/temp_folder.h"
#include "yubtest/named_calls.h"
#include "yubtest/fake_runtime.h"

namespace {

using namespace datastore_test;
using runtime_test::tree;
using yubtest::FakeRuntime;
using yubtest::RuntimeScope;

class IniTest : public ::testing::Test {
protected:
  // A new ini object on the file name of the temporary folder.
  YUB_X open(const std::string& name) {
    // ini starts empty and receives the object the module makes.
    YUB_X path(folder.sys(name)), ini;
    // 1 means the module handled the call.
    EXPECT_EQ(call(&module, "DS::newIniObj", &ini, {&path}), 1);
    return ini;
  }

  // The test body's own values are destroyed before TearDown runs, so any object still counted
  // here was never released.
  void TearDown() override { EXPECT_TRUE(rt.counts.empty()) << "objects left alive"; }

  // rt comes before scope so it exists when scope installs it; members are destroyed in reverse
  // order, so scope uninstalls it first, and module and folder go while it is still installed.
  FakeRuntime rt;
  RuntimeScope scope{&rt};
  YUB_Module_DataStore module;
  yubtest::TempFolder folder;
};

// A missing file reads as zero and empty text, and reading alone never creates it.
TEST_F(IniTest, AMissingFileReadsAsDefaults) {
  YUB_X ini = open("none.ini");
  Wrapper_YUB_IIniObj proxy(ini);
  std::string text = "x";
  EXPECT_EQ(proxy.getIntVal("Args", "HtmlSwitchCtrlMode"), 0);
  // text starts as "x" so the test sees that a successful read clears it.
  EXPECT_TRUE(proxy.getStringVal("SearchEngines", "Engine1", text));
  EXPECT_EQ(text, "");
  EXPECT_FALSE(folder.exists("none.ini"));
}

TEST_F(IniTest, TheBrowserConfigurationReadsAsTheHostExpects) {
  folder.write("yubBrowser.ini",
               "[Args]\r\nHtmlSwitchCtrlMode=2\r\ndefaultBrowserType=1\r\n"
               "[SearchEngines]\r\nEngine1=https://a.example/?q=\r\nEngine3=https://c.example/?q=\r\n");
  YUB_X ini = open("yubBrowser.ini");
  Wrapper_YUB_IIniObj proxy(ini);
  EXPECT_EQ(proxy.getIntVal("Args", "HtmlSwitchCtrlMode"), 2);
  // Section and key names match without regard to case.
  EXPECT_EQ(proxy.getIntVal("args", "DEFAULTBROWSERTYPE"), 1);
  std::vector<std::string> engines;
  // The loop stops at the first missing or empty key; Engine2 is absent, so Engine3 is never
  // reached and only Engine1 is collected.
  for (int n = 1;; ++n) {
    std::string value;
    if (!proxy.getStringVal("SearchEngines", ("Engine" + std::to_string(n)).c_str(), value) ||
        value.empty())
      break;
    engines.push_back(value);
  }
  EXPECT_EQ(engines, std::vector<std::string>{"https://a.example/?q="});
}

TEST_F(IniTest, SetValWritesAtOnceKeepingEveryOtherLine) {
  folder.write("a.ini", "; settings\r\n[Args]\r\n; the engine\r\ndefaultBrowserType = 0\r\nx=1\r\n");
  YUB_X ini = open("a.ini");
  Wrapper_YUB_IIniObj proxy(ini);
  // The text is double-byte and must reach the file byte for byte.
  YUB_X one(1), real(2.5), text("\xD6\xD0\xCE\xC4");  // 中文
  EXPECT_EQ(proxy.setVal("Args", "defaultBrowserType", &one), 1);
  EXPECT_EQ(proxy.setVal("Args", "rate", &real), 1);
  EXPECT_EQ(proxy.setVal("New", "name", &text), 1);
  // The rewritten key keeps its spaces around "=" and the comments stay; the new key "rate" goes
  // at the end of its section; 2.5 is written with four decimals as 2.5000; the new section
  // follows a blank line at the end.
  EXPECT_EQ(folder.read("a.ini"),
            "; settings\r\n[Args]\r\n; the engine\r\ndefaultBrowserType = 1\r\nx=1\r\nrate=2.5000\r\n"
            "\r\n[New]\r\nname=\xD6\xD0\xCE\xC4\r\n");
  EXPECT_EQ(proxy.getIntVal("Args", "defaultBrowserType"), 1);

  // a second object on the same file sees the writes of the first, and the other way round
  YUB_X other = open("a.ini");
  Wrapper_YUB_IIniObj second(other);
  std::string read;
  EXPECT_TRUE(second.getStringVal("new", "NAME", read));
  EXPECT_EQ(read, "\xD6\xD0\xCE\xC4");
  YUB_X seven(7);
  EXPECT_EQ(second.setVal("Args", "x", &seven), 1);
  // The first object sees a value the second one wrote after both were opened.
  EXPECT_EQ(proxy.getIntVal("Args", "x"), 7);
}

// With no file, setVal writes one holding only the new section and key.
TEST_F(IniTest, SetValCreatesAMissingFile) {
  YUB_X ini = open("made.ini"), zero(0), result;
  YUB_X section("Args"), key("defaultBrowserType");
  EXPECT_EQ(call(ini.getObject(), "setVal", &result, {&section, &key, &zero}), 1);
  EXPECT_EQ(tree(result), "1");
  EXPECT_EQ(folder.read("made.ini"), "[Args]\r\ndefaultBrowserType=0\r\n");
}

TEST_F(IniTest, RefusedCallsChangeNothing) {
  folder.write("a.ini", "[A]\r\nk=1\r\n");
  YUB_X ini = open("a.ini");
  // object is another ini object, used as a value that setVal must refuse.
  YUB_X a("A"), k("k"), number(3), broken("1\r\n[Evil]\r\nk=2"), object = open("b.ini");
  YUB_X badSection("A]"), badKey("k=x");
  struct Case {
    const char* name;
    std::vector<YUB_X*> args;
  } cases[] = {
      {"getIntVal", {&a}},
      {"getIntVal", {&a, &number}},
      {"getStringVal", {&number, &k}},
      {"getStringVal", {&a, nullptr}},
      {"setVal", {&a, &k}},
      {"setVal", {&a, &k, &object}},
      {"setVal", {&a, &k, &broken}},  // a line break would add lines of its own
      {"setVal", {&badSection, &k, &number}},
      {"setVal", {&a, &badKey, &number}},
      {"delete", {&a}},
      {"nothing", {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Presetting the result shows whether a refused call wrote to it.
    YUB_X result("untouched");
    // Cases cover too few arguments, a number or null where a name is needed, an object value, a
    // line break in the value, "]" in a section name, "=" in a key, an unexpected argument to
    // "delete" and an unknown name.
    EXPECT_EQ(call(ini.getObject(), c.name, &result, c.args), 0);
    EXPECT_EQ(tree(result), "'untouched'");
  }
  EXPECT_EQ(folder.read("a.ini"), "[A]\r\nk=1\r\n");
}

TEST_F(IniTest, AFileThatCannotBeWrittenIsRefused) {
  // None of the parent folders exist, and setVal must fail rather than create them.
  YUB_X ini = open("no/such/folder/a.ini"), a("A"), k("k"), v("v");
  EXPECT_EQ(call(ini.getObject(), "setVal", nullptr, {&a, &k, &v}), 0);
  EXPECT_FALSE(folder.exists("no"));
}

// A file that is there but cannot be read whole (here: larger than a reader takes) is never
// replaced by one holding only the new value.
TEST_F(IniTest, AFileThatCannotBeReadIsNotReplaced) {
  const std::string file = folder.write("big.ini", "[A]\r\nk=1\r\n");
  // truncate extends the file with zero bytes to one byte past what a reader takes.
  ASSERT_EQ(::truncate(file.c_str(), platform::limits::kReaderBytes + 1), 0);
  YUB_X ini = open("big.ini"), a("A"), k("k"), v("v");
  EXPECT_EQ(call(ini.getObject(), "setVal", nullptr, {&a, &k, &v}), 0);
  // The size is unchanged, so the file was not rewritten.
  EXPECT_EQ(std::filesystem::file_size(file), static_cast<std::uintmax_t>(platform::limits::kReaderBytes + 1));
}

TEST_F(IniTest, WritingKeepsPermissionsAndLinks) {
  folder.write("real.ini", "[A]\r\nk=1\r\n");
  ::chmod(folder.os("real.ini").c_str(), 0640);
  std::filesystem::create_symlink(folder.os("real.ini"), folder.os("link.ini"));
  YUB_X ini = open("link.ini"), a("A"), k("k"), v("2");
  // Writing through a symbolic link changes the file it points to.
  EXPECT_EQ(call(ini.getObject(), "setVal", nullptr, {&a, &k, &v}), 1);
  EXPECT_TRUE(std::filesystem::is_symlink(folder.os("link.ini")));
  EXPECT_EQ(folder.read("real.ini"), "[A]\r\nk=2\r\n");
  struct stat info {};
  ASSERT_EQ(::stat(folder.os("real.ini").c_str(), &info), 0);
  EXPECT_EQ(info.st_mode & 0777, 0640u);
  // Only real.ini and link.ini remain.
  EXPECT_EQ(std::distance(std::filesystem::directory_iterator(folder.path()),
                          std::filesystem::directory_iterator()),
            2);  // no temporary file left behind
}

// The same rule as every other save: a read-only file is refused, another user's file keeps
// its owner and mode (written as root), a hard-linked file keeps its other names.
TEST_F(IniTest, WritingRespectsReadOnlyOwnersAndHardLinks) {
  // readonly.ini must be refused and keep its text; the other two must take the new value.
  struct Case {
    const char* name;
    mode_t mode;
    uid_t owner;  // 0: left as made
    bool linked;
    int answer;
  } cases[] = {
      {"readonly.ini", 0444, 0, false, 0},
      {"owned.ini", 0604, 12345, false, 1},
      {"linked.ini", 0644, 0, true, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const std::string file = folder.write(c.name, "[A]\r\nk=1\r\n");
    ::chmod(file.c_str(), c.mode);
    // Only root can give a file another owner; GTEST_SKIP leaves the whole test, so the cases
    // after this one are skipped too.
    if (c.owner != 0 && ::chown(file.c_str(), c.owner, c.owner + 1) != 0)
      GTEST_SKIP() << "changing a file's owner needs root";
    const std::string other = folder.os(std::string(c.name) + ".other");
    if (c.linked) {
      // A hard link gives the file a second name, which must see the write.
      ASSERT_EQ(::link(file.c_str(), other.c_str()), 0);
    }
    struct stat before {}, after {};
    ::stat(file.c_str(), &before);
    YUB_X ini = open(c.name), a("A"), k("k"), v("2");
    EXPECT_EQ(call(ini.getObject(), "setVal", nullptr, {&a, &k, &v}), c.answer);
    EXPECT_EQ(folder.read(c.name), c.answer == 1 ? "[A]\r\nk=2\r\n" : "[A]\r\nk=1\r\n");
    ::stat(file.c_str(), &after);
    // The file under its name keeps its mode, owner, group and link count.
    EXPECT_EQ(after.st_mode, before.st_mode);
    EXPECT_EQ(after.st_uid, before.st_uid);
    EXPECT_EQ(after.st_gid, before.st_gid);
    EXPECT_EQ(after.st_nlink, before.st_nlink);
    if (c.linked) {
      // The other name shows the new text, so the shared file itself was written rather than a new
      // file placed under c.name.
      EXPECT_EQ(folder.read(std::string(c.name) + ".other"), "[A]\r\nk=2\r\n");
    }
  }
}

TEST_F(IniTest, IniObjectsAreListedAndEnded) {
  YUB_X ini = open("a.ini");
  YUB_IEntry* object = ini.getObject();
  // Making the object put it into the runtime's life-cycle list.
  EXPECT_EQ(rt.counts.count(object), 1u);
  EXPECT_TRUE(datastore::IniObject::isLive(object));
  YUB_X done;
  EXPECT_EQ(call(&module, "DS::delIniObj", &done, {&ini}), 1);
  EXPECT_EQ(tree(done), "1");
  EXPECT_FALSE(datastore::IniObject::isLive(object));
  // A second end is refused, and so is any call to an ended object.
  EXPECT_EQ(call(&module, "DS::delIniObj", nullptr, {&ini}), 0);  // already ended
  EXPECT_EQ(call(object, "getIntVal", nullptr, {}), 0);
  // Ended, its memory stays for the value still holding it, and goes with that value.
  EXPECT_EQ(rt.counts.count(object), 1u);
  // Dropping the last holder ends the counting, and the object leaves the list.
  ini.clear();
  EXPECT_TRUE(rt.counts.empty());

  // "delete" ends the object itself; released by counting, it is ended once.
  YUB_X second = open("a.ini");
  EXPECT_EQ(rt.counts.size(), 1u);
  second.clear();
  EXPECT_TRUE(rt.counts.empty());
  // Each object was listed exactly once.
  EXPECT_EQ(rt.sent("Runtime::putObjIntoLC"), 2);
}

TEST_F(IniTest, NoResultMakesNoObject) {
  YUB_X path(folder.sys("a.ini"));
  // Without a result the call still succeeds but makes and lists nothing.
  EXPECT_EQ(call(&module, "DS::newIniObj", nullptr, {&path}), 1);
  EXPECT_TRUE(rt.counts.empty());
}

}  // namespace
