// The script-engine module as the runtime mounts it: its protocol names, the four
// compile-and-run calls and "SE::newScriptRunner" with the runner's methods.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "engine_host.h"
#include "platform/dylib.h"
#include "platform/limits.h"

namespace script::test {
namespace {

class EngineModule : public EngineHost {
public:
  void SetUp() override {
    EngineHost::SetUp();
    ASSERT_TRUE(mount(YUB_SCRIPT_ENGINE_LIBRARY));
  }

  // The module object and the handler that answer the name, asked through the runtime.
  YUB_IEntry* moduleObject() {
    YUB_X name("SE::compile"), entry, handler, found;
    EXPECT_EQ(send("Runtime::getDirectCallInfo", &found, {&name, &entry, &handler}), 1);
    return entry.getObject();
  }
};

TEST_F(EngineModule, CompileRunsTheTextOnceAndAnswersItsCompilation) {
  struct Case {
    const char* what;
    std::vector<YUB_X> args;  // argument values; none: the count alone matters
    int answer;
    int32_t result;  // the int the result holds afterwards; -999: none; 7: untouched
  } cases[] = {
      {"no argument", {}, 0, 7},
      {"three arguments", {YUB_X("return 1;"), YUB_X(), YUB_X()}, 0, 7},
      {"not a string", {YUB_X(3)}, 0, 7},
      {"syntax error", {YUB_X("$x = ;")}, 0, 7},
      {"top-level return", {YUB_X("$x = 1; return $x + 1;")}, 1, 2},
      {"no return", {YUB_X("$x = 1;")}, 1, -999},
      {"variables argument without object", {YUB_X("return 4;"), YUB_X(2)}, 1, 4},
      {"failing run still answers 1", {YUB_X("noSuchCall(); return 5;")}, 1, 5},
  };
  platform::DebugCapture debug;
  for (Case& c : cases) {
    SCOPED_TRACE(c.what);
    YUB_CallRecord record{};
    YUB_X result(7);
    record.name = "SE::compile";
    record.result = &result;
    record.argc = static_cast<uint16_t>(c.args.size());
    for (std::size_t i = 0; i < c.args.size(); ++i) record.argv[i] = &c.args[i];
    EXPECT_EQ(kernel->entry(&record), c.answer);
    EXPECT_EQ(intOf(result), c.result);
  }
}

TEST_F(EngineModule, CompileExchangesDollarVariablesAndDereferencesTheResult) {
  YUB_X vars = newObject();
  setMember(vars, "$a", YUB_X(5));
  setMember(vars, "plain", YUB_X(1));
  YUB_X text("$a = $a * 2; $b = 'new'; $o.v = 8; return $o.v;"), result;
  ASSERT_EQ(send("SE::compile", &result, {&text, &vars}), 1);
  EXPECT_EQ(intOf(member(vars, "$a")), 10);
  EXPECT_STREQ(member(vars, "$b").getCStr(), "new");
  EXPECT_EQ(intOf(member(vars, "plain")), 1);
  // The member's value itself, not a reference into the temporary runner's variables.
  EXPECT_FALSE(result.isRef());
  EXPECT_EQ(intOf(result), 8);

  // Functions of one compile are gone with it.
  YUB_X define("function f() { return 1; } return f();"), use("return f();");
  platform::DebugCapture debug;
  EXPECT_EQ(send("SE::compile", &result, {&define}), 1);
  EXPECT_EQ(intOf(result), 1);
  EXPECT_EQ(send("SE::compile", &result, {&use}), 1);
  EXPECT_TRUE(result.isNone());
}

TEST_F(EngineModule, FilesAndPageTemplates) {
  const std::string main = write("main.yub", "printLn 'main', $v;");
  const std::string page = write("page.yubx", "<% setSep ''; %>a<% print $v + 1; %>b\n");
  const std::string broken = write("broken.yubx", "x<% print 1;");
  struct Case {
    const char* name;
    std::string argument;
    int answer;
    const char* printed;
  } cases[] = {
      {"SE::compileFile", main, 1, "main 4\n"},
      {"SE::compileFile", systemPath("missing.yub"), 0, ""},
      {"SE::compileFileYubx", page, 1, "a5b\n"},
      {"SE::compileFileYubx", systemPath("missing.yubx"), 0, ""},
      {"SE::compileFileYubx", broken, 0, ""},
      {"SE::compileYubx", "<% setSep ''; %>t=<% print $v; %>.", 1, "t=4."},
      {"SE::compileYubx", "x<%", 0, ""},
      {"SE::compileYubx", "", 1, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.name) + " " + c.argument);
    YUB_X vars = newObject(), argument(c.argument);
    setMember(vars, "$v", YUB_X(4));
    StdoutCapture out;
    EXPECT_EQ(send(c.name, nullptr, {&argument, &vars}), c.answer);
    EXPECT_EQ(out.text(), c.printed);
  }
  YUB_X notText(1);
  EXPECT_EQ(send("SE::compileFile", nullptr, {&notText}), 0);
}

// A file longer than a script may be is refused from its size, not read (a 2 GiB file took
// its whole size in memory first). Its bytes here are zeros (a sparse file): read, the text
// ends at its first zero byte and compiled as an empty script, so only a refusal by size
// answers 0.
TEST_F(EngineModule, FilesLongerThanAScriptAreRefusedBeforeReading) {
  const auto limit = static_cast<std::size_t>(platform::limits::kTextBytes);
  struct Case {
    const char* name;
    std::size_t bytes;
    int answer;
  } cases[] = {
      {"SE::compileFile", limit + 1, 0},
      {"SE::compileFileYubx", limit + 1, 0},
      {"SE::compileFile", limit, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.name) + " " + std::to_string(c.bytes));
    const std::string path = write("zeros.yub", "");
    std::filesystem::resize_file(folder.os("zeros.yub"), c.bytes);
    YUB_X argument(path);
    platform::DebugCapture debug;
    EXPECT_EQ(send(c.name, nullptr, {&argument}), c.answer);
    EXPECT_EQ(debug.text(), c.answer == 1 ? std::string()
                                          : "ERROR: script too long: " + std::to_string(c.bytes) +
                                                " bytes, more than the " + std::to_string(limit) +
                                                " a script may have in " + folder.os("zeros.yub"));
  }
}

TEST_F(EngineModule, ProtocolNames) {
  YUB_IEntry* module = moduleObject();
  ASSERT_NE(module, nullptr);
  // Every name of the table is found; others and non-strings are not (result int 0).
  for (const char* name : {"PhyModule::queryLogicModules", "Runtime::getDirectCallInfo",
                           "SE::compile", "SE::compileFile", "SE::newScriptRunner",
                           "SE::compileYubx", "SE::compileFileYubx"}) {
    SCOPED_TRACE(name);
    YUB_X asked(name), entry, handler, found;
    EXPECT_EQ(call(module, "Runtime::getDirectCallInfo", &found, {&asked, &entry, &handler}), 1);
    EXPECT_EQ(intOf(found), 1);
    EXPECT_EQ(entry.getObject(), module);
    EXPECT_TRUE(handler.isMethod());
  }
  for (YUB_X asked : {YUB_X("SE::nothing"), YUB_X("se::compile"), YUB_X(5)}) {
    YUB_X entry, handler, found(9);
    EXPECT_EQ(call(module, "Runtime::getDirectCallInfo", &found, {&asked, &entry, &handler}), 0);
    EXPECT_EQ(intOf(found), 0);
    EXPECT_TRUE(entry.isNone() && handler.isNone());
  }
  EXPECT_EQ(call(module, "SE::nothing", nullptr), 0);

  // The namespace list is emptied and given "SE" alone.
  YUB_X list = newObject(), junk("junk"), size, first;
  call(list.getObject(), "push", nullptr, {&junk});
  EXPECT_EQ(call(module, "PhyModule::queryLogicModules", &list), 1);
  call(list.getObject(), "getSize", &size);
  EXPECT_EQ(intOf(size), 1);
  YUB_X zero(0);
  call(list.getObject(), "get", &first, {&zero});
  EXPECT_STREQ(first.getCStr(), "SE");
  YUB_X notObject(3);
  EXPECT_EQ(call(module, "PhyModule::queryLogicModules", &notObject), 0);
  EXPECT_EQ(call(module, "PhyModule::queryLogicModules", nullptr), 1);
  EXPECT_EQ(call(module, "PhyModule::queryLogicModules", &list, {&zero}), 0);
}

// The library is already mounted: asking its entry again with another runtime pointer gives
// the same module object and leaves the library's runtime pointer as it was.
TEST_F(EngineModule, SecondEntryRequestKeepsTheFirstObject) {
  void* library = platform::openLibrary(YUB_SCRIPT_ENGINE_LIBRARY);
  ASSERT_NE(library, nullptr);
  auto getEntry = reinterpret_cast<YUB_GetIEntryPtrModuleFn>(
      platform::findSymbol(library, "YUB_getIEntryPtr_Module"));
  ASSERT_NE(getEntry, nullptr);
  YUB_IEntry* module = moduleObject();
  EXPECT_EQ(getEntry(reinterpret_cast<YUB_IEntry*>(&library)), module);
  platform::closeLibrary(library);
  YUB_X text("return 6 * 7;"), result;  // still sends through the real runtime
  EXPECT_EQ(send("SE::compile", &result, {&text}), 1);
  EXPECT_EQ(intOf(result), 42);
}

TEST_F(EngineModule, NewScriptRunnerAndItsMethods) {
  YUB_X one(1);
  EXPECT_EQ(send("SE::newScriptRunner", nullptr), 1);
  YUB_X refused(5);
  EXPECT_EQ(send("SE::newScriptRunner", &refused, {&one}), 0);
  EXPECT_EQ(intOf(refused), 5);

  YUB_X runner;
  ASSERT_EQ(send("SE::newScriptRunner", &runner), 1);
  YUB_IEntry* r = runner.getObject();
  ASSERT_NE(r, nullptr);
  YUB_X source("$n = $n + 1; $$seen = $n; return $n * 10;"), loaded, result;
  EXPECT_EQ(call(r, "loadScript", &loaded, {&source}), 1);
  EXPECT_EQ(intOf(loaded), 1);

  YUB_X vars = newObject();
  setMember(vars, "$n", YUB_X(1));
  EXPECT_EQ(call(r, "run", &result, {&vars}), 1);
  EXPECT_EQ(intOf(result), 20);
  EXPECT_EQ(intOf(member(vars, "$n")), 2);

  // Event scripts run in the same variables; extern variables can be set and erased.
  YUB_X key("$extra"), value(7), event("$n = $n + $extra;");
  EXPECT_EQ(call(r, "setExternVar", nullptr, {&key, &value}), 1);
  EXPECT_EQ(call(r, "runScript", nullptr, {&event}), 1);
  YUB_X copy = newObject(), flag;
  EXPECT_EQ(call(r, "copyExternVars", &flag, {&copy}), 1);
  EXPECT_EQ(intOf(flag), 1);
  EXPECT_EQ(intOf(member(copy, "$n")), 9);
  EXPECT_EQ(intOf(member(copy, "$$seen")), 2);
  EXPECT_EQ(call(r, "eraseExternVar", nullptr, {&key}), 1);
  EXPECT_EQ(call(r, "copyExternVars", &flag, {&copy}), 1);
  EXPECT_TRUE(hasMember(copy, "$extra"));  // copied before, not removed from the copy
  YUB_X fresh = newObject();
  call(r, "copyExternVars", &flag, {&fresh});
  EXPECT_FALSE(hasMember(fresh, "$extra"));

  const std::string file = write("runner.yub", "return 'file';");
  YUB_X path(file);
  EXPECT_EQ(call(r, "loadScriptFile", &loaded, {&path}), 1);
  EXPECT_EQ(intOf(loaded), 1);
  EXPECT_EQ(call(r, "run", &result), 1);
  EXPECT_STREQ(result.getCStr(), "file");
  // The last value lets the runner go; the life-cycle list deletes it (the sanitizers see
  // a leak or a second delete).
  runner.clear();
}

}  // namespace
}  // namespace script::test
