// The data-store module: its frame names, its table, the argument checks of its reader
// names and the readers' file variants; and the module library's exports.
#include <dlfcn.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include "../src/datastore_module.h"
#include "../src/script_objects.h"
#include "calls.h"
#include "objmodel/container.h"
#include "platform/limits.h"
#include "platform/ospath.h"
#include "yubtest/temp_folder.h"
#include "yubtest/named_calls.h"
#include "yubtest/fake_runtime.h"

namespace {

using namespace datastore_test;
using runtime_test::tree;
using yubtest::FakeRuntime;
using yubtest::RuntimeScope;
using datastore::newContainer;
using datastore::objectOf;

class ModuleTest : public ::testing::Test {
protected:
  uint8_t send(const char* name, YUB_X* result, std::vector<YUB_X*> args = {}) {
    return call(&module, name, result, std::move(args));
  }

  void TearDown() override { EXPECT_TRUE(rt.counts.empty()) << "objects left alive"; }

  FakeRuntime rt;
  RuntimeScope scope{&rt};
  YUB_Module_DataStore module;
  yubtest::TempFolder folder;
};

TEST_F(ModuleTest, AnswersTheNamespaceDS) {
  YUB_X list;
  newContainer(list);
  YUB_X old("old");
  call(objectOf(list), "add", nullptr, {&old});
  EXPECT_EQ(send("PhyModule::queryLogicModules", &list), 1);
  EXPECT_EQ(tree(list), "{'DS'}");
  EXPECT_EQ(send("PhyModule::queryLogicModules", &list, {&old}), 0);
  EXPECT_EQ(send("PhyModule::queryLogicModules", nullptr), 1);
}

TEST_F(ModuleTest, DirectCallInfoForItsOwnNames) {
  const char* own[] = {"DS::loadLDLString", "DS::loadLDLFile",       "DS::loadLISTString",
                       "DS::loadLISTFile",  "DS::loadLISTEXTString", "DS::loadLISTEXTFile",
                       "DS::newIniObj",     "DS::delIniObj",         "DS::newOdbcObj"};
  for (const char* name : own) {
    SCOPED_TRACE(name);
    YUB_X asked(name), entry, handler, found;
    ASSERT_EQ(send("Runtime::getDirectCallInfo", &found, {&asked, &entry, &handler}), 1);
    EXPECT_EQ(tree(found), "1");
    EXPECT_EQ(entry.getObject(), &module);
    EXPECT_EQ(handler.getMethod(), module.table()->findMethod(name));
  }
  YUB_X unknown("DS::nothing"), number(3), entry, handler, found(7);
  EXPECT_EQ(send("Runtime::getDirectCallInfo", &found, {&unknown, &entry, &handler}), 0);
  EXPECT_EQ(tree(found), "0");
  EXPECT_TRUE(entry.isNone());
  EXPECT_EQ(send("Runtime::getDirectCallInfo", &found, {&number, &entry, &handler}), 0);
  EXPECT_EQ(send("Runtime::getDirectCallInfo", &found, {&unknown, &entry}), 0);
}

TEST_F(ModuleTest, RefusedCallsLeaveTheResultAlone) {
  YUB_X target;
  newContainer(target);
  YUB_X text("(a)\t1"), number(5), list;
  newContainer(list);
  struct Case {
    const char* name;
    std::vector<YUB_X*> args;
  } cases[] = {
      {"DS::loadLDLString", {&text}},
      {"DS::loadLDLString", {&number, &target}},
      {"DS::loadLDLString", {&text, &number}},
      {"DS::loadLDLString", {&text, nullptr}},
      {"DS::loadLDLFile", {&number, &target}},
      {"DS::loadLISTString", {}},
      {"DS::loadLISTString", {&number}},
      {"DS::loadLISTEXTString", {&text, &text}},
      {"DS::loadLISTFile", {&target}},
      {"DS::newIniObj", {&number}},
      {"DS::newIniObj", {}},
      {"DS::delIniObj", {&list}},  // a container is no ini object
      {"DS::delIniObj", {&number}},
      {"DS::newOdbcObj", {&number}},
      {"DS::newSQLite3Obj", {&number}},
      {"DS::newStdDA3Obj", {}},
      {"DS::delOdbcObj", {&list}},
      {"DS::delSQLite3Obj", {&list}},
      {"DS::unknown", {}},
      {"dS::loadLDLString", {&text, &target}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    YUB_X result("untouched");
    EXPECT_EQ(send(c.name, &result, c.args), 0);
    EXPECT_EQ(tree(result), "'untouched'");
  }
  EXPECT_EQ(tree(target), "{}");
  YUB_CallRecord nameless{};
  EXPECT_EQ(module.entry(&nameless), 0);
  YUB_CallRecord tooMany{"DS::loadLISTString", nullptr, 11, {}};
  EXPECT_EQ(module.entry(&tooMany), 0);
}

TEST_F(ModuleTest, LoadLDLStringFillsTheObject) {
  YUB_X target, text("%\t$cfg\r\n(port)\t90\r\n[host]\t127.0.0.1\r\n"), ok;
  newContainer(target);
  EXPECT_EQ(send("DS::loadLDLString", nullptr, {&text, &target}), 1);
  EXPECT_EQ(tree(target), "{$cfg:{port:90 host:'127.0.0.1'}}");
  EXPECT_EQ(send("DS::loadLDLString", &ok, {&text, &target}), 1);
  EXPECT_EQ(tree(ok), "1");
}

TEST_F(ModuleTest, LoadListStringsGiveTables) {
  YUB_X text("note\tcmd\r\nHome\t/index.sca\r\n"), result;
  EXPECT_EQ(send("DS::loadLISTString", nullptr, {&text}), 1);
  EXPECT_TRUE(rt.counts.empty());  // nothing made without a result
  EXPECT_EQ(send("DS::loadLISTString", &result, {&text}), 1);
  EXPECT_EQ(tree(result), "{{'note' 'cmd'} {'Home' '/index.sca'}}");
  EXPECT_EQ(send("DS::loadLISTEXTString", &result, {&text}), 1);
  EXPECT_EQ(tree(result), "{{note:'Home' cmd:'/index.sca'}}");
}

TEST_F(ModuleTest, FileVariantsReadFilesByPagePath) {
  folder.write("page.ldl", "<LDL>\r\n%\t$$I\r\n[type]\tbrick_combination\r\n</LDL>\r\n");
  folder.write("sites.lst", std::string("A\t1\r\nB\t2\r\n\0C\t3\r\n", 16));
  folder.write("sites.lstx", "name\tn\r\nA\t1\r\n");
  YUB_X target, result;
  newContainer(target);
  YUB_X ldl(folder.sys("page.ldl")), list(folder.sys("sites.lst")), listx(folder.sys("sites.lstx"));
  EXPECT_EQ(send("DS::loadLDLFile", nullptr, {&ldl, &target}), 1);
  EXPECT_EQ(tree(target), "{$$I:{type:'brick_combination'}}");
  // a file's text ends at its first zero byte
  EXPECT_EQ(send("DS::loadLISTFile", &result, {&list}), 1);
  EXPECT_EQ(tree(result), "{{'A' 1} {'B' 2}}");
  EXPECT_EQ(send("DS::loadLISTEXTFile", &result, {&listx}), 1);
  EXPECT_EQ(tree(result), "{{name:'A' n:1}}");

  YUB_X missing(folder.sys("missing.lst")), kept("kept");
  EXPECT_EQ(send("DS::loadLISTFile", &kept, {&missing}), 0);
  EXPECT_EQ(send("DS::loadLISTEXTFile", &kept, {&missing}), 0);
  EXPECT_EQ(send("DS::loadLDLFile", &kept, {&missing, &target}), 0);
  EXPECT_EQ(tree(kept), "'kept'");
}

// A text or file whose objects would pass the reader budget, or a path past the platform's
// path limit, is refused before any object is made, as a file that cannot be read is: 0, the
// result untouched.
TEST_F(ModuleTest, ReadersPastTheBudgetAreRefused) {
  // Past the input size: a file larger than a text may be (sparse: it takes no disk).
  const std::string huge = folder.write("huge.lst", "");
  ASSERT_EQ(::truncate(huge.c_str(), platform::limits::kReaderBytes + 1), 0);
  // Past the memory estimate: millions of empty fields, or of LDL elements.
  const std::string tabs(8'000'000, '\t');
  std::string elements;
  for (int i = 0; i < 2'000'000; ++i) elements += "[]\t1\n";
  // Past the path limit: a path the system could not open, though it folds to a file that
  // is there, is refused before it is resolved (at the text limit that is seconds of work).
  folder.write("small.lst", "A\t1\r\n");
  std::string longPath = folder.sys("");
  while (longPath.size() < platform::kMaxPath) longPath += "/x/..";
  YUB_X farPath(longPath + "/small.lst");
  YUB_X hugePath(folder.sys("huge.lst")), tabText(tabs), ldlText(elements), kept("kept");
  YUB_X target;
  newContainer(target);
  struct Case {
    const char* name;
    std::vector<YUB_X*> args;
  } cases[] = {
      {"DS::loadLISTFile", {&hugePath}},
      {"DS::loadLISTEXTFile", {&hugePath}},
      {"DS::loadLISTString", {&tabText}},
      {"DS::loadLISTEXTString", {&tabText}},
      {"DS::loadLDLFile", {&hugePath, &target}},
      {"DS::loadLDLString", {&ldlText, &target}},
      {"DS::loadLISTFile", {&farPath}},
      {"DS::loadLISTEXTFile", {&farPath}},
      {"DS::loadLDLFile", {&farPath, &target}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(send(c.name, &kept, c.args), 0);
    EXPECT_EQ(tree(kept), "'kept'");
    EXPECT_EQ(tree(target), "{}");
  }
  // Within the budget, a table of many small fields still reads.
  YUB_X some(std::string(100'000, '\t')), result;
  EXPECT_EQ(send("DS::loadLISTString", &result, {&some}), 1);
}

TEST_F(ModuleTest, WebRootPathsResolveBesideTheProgramFolder) {
  platform::setProgramFolder(folder.sys("bin"));
  folder.write("wwwroot/yubBrowserData/user/oruv/webSites1.lst", "Home\tSCADA:///index.sca\thome\r\n");
  YUB_X path("/yubBrowserData/user/oruv/webSites1.lst"), result;
  EXPECT_EQ(send("DS::loadLISTFile", &result, {&path}), 1);
  platform::setProgramFolder("");
  EXPECT_EQ(tree(result), "{{'Home' 'SCADA:///index.sca' 'home'}}");
}

// The library as the runtime mounts it: both exports, one module object, the namespace.
TEST(ModuleLibrary, ExportsTheModule) {
  void* library = dlopen(YUB_DATA_STORE_LIBRARY, RTLD_NOW | RTLD_LOCAL);
  ASSERT_NE(library, nullptr) << dlerror();
  auto get = reinterpret_cast<YUB_GetIEntryPtrModuleFn>(dlsym(library, "YUB_getIEntryPtr_Module"));
  auto release = reinterpret_cast<YUB_FreeModuleFn>(dlsym(library, "YUB_freeModule"));
  ASSERT_NE(get, nullptr);
  ASSERT_NE(release, nullptr);
  EXPECT_EQ(dlsym(library, "_ZN20YUB_Module_DataStoreC1Ev"), nullptr);  // nothing else exported
  {
    FakeRuntime rt;
    RuntimeScope scope(&rt);
    YUB_IEntry* module = get(&rt);
    ASSERT_NE(module, nullptr);
    EXPECT_EQ(get(&rt), module);
    YUB_X names;
    newContainer(names);
    EXPECT_EQ(call(module, "PhyModule::queryLogicModules", &names), 1);
    EXPECT_EQ(tree(names), "{'DS'}");
    {
      YUB_X text("a\tb"), result;  // made and freed by the library's own code
      EXPECT_EQ(call(module, "DS::loadLISTString", &result, {&text}), 1);
      EXPECT_EQ(tree(result), "{{'a' 'b'}}");
    }
    names.clear();
    EXPECT_TRUE(rt.counts.empty());
    EXPECT_EQ(release(), 1);
    EXPECT_EQ(release(), 0);
  }
  dlclose(library);
}

}  // namespace
