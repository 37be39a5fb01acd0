// The runner's script methods, its variables, and what happens when a running script calls
// back into its own runner (nested run, delete, reload, erase).
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>

#include "objmodel/stubs.h"
#include "platform/ospath.h"
#include "run_host.h"

namespace script::test {
namespace {

class Runner : public RunHost {
public:
  void SetUp() override {
    RunHost::SetUp();
    runner = new MyScriptRunner();
  }
  void TearDown() override {
    if (runner) destroy(runner);
    RunHost::TearDown();
  }

  // The runner's methods as a script sends them.
  uint8_t send(const char* name, YUB_X* result, std::initializer_list<YUB_X*> args = {}) {
    return call(runner, name, result, args);
  }

  std::string runScript(const char* text) {
    YUB_X source(text);
    StdoutCapture out;
    EXPECT_EQ(send("runScript", nullptr, {&source}), 1) << text;
    return out.text();
  }

  // A variables object holding the runner itself as $$r.
  YUB_X variablesWithRunner() {
    YUB_X vars = newObject(), name("$$r"), self(static_cast<YUB_IEntry*>(runner));
    call(vars.getObject(), "set", nullptr, {&name, &self});
    return vars;
  }

  MyScriptRunner* runner = nullptr;
};

TEST_F(Runner, MethodsRefuseWrongArguments) {
  YUB_X one(1), result(7);
  struct Case {
    const char* name;
    std::vector<YUB_X*> args;
  };
  const Case cases[] = {
      {"delete", {&one}},         {"loadScript", {}},       {"loadScript", {&one}},
      {"loadScriptFile", {&one}}, {"run", {&one, &one}},    {"runScript", {}},
      {"runScript", {&one}},      {"setExternVar", {&one}}, {"eraseExternVar", {}},
      {"copyExternVars", {}},     {"Run", {}},              {"getSize", {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    YUB_CallRecord record{};
    record.name = c.name;
    record.result = &result;
    record.argc = static_cast<uint16_t>(c.args.size());
    for (std::size_t i = 0; i < c.args.size(); ++i) record.argv[i] = c.args[i];
    EXPECT_EQ(runner->entry(&record), 0);
    EXPECT_EQ(intOf(result), 7);
  }
  // A missing argument pointer is refused like a wrong count.
  YUB_CallRecord record{};
  record.name = "run";
  record.argc = 1;
  EXPECT_EQ(runner->entry(&record), 0);
}

TEST_F(Runner, RunCopiesDollarVariablesInAndOut) {
  YUB_X vars = newObject(), a("$a"), five(5), x("x"), one(1);
  call(vars.getObject(), "set", nullptr, {&a, &five});
  call(vars.getObject(), "set", nullptr, {&x, &one});
  YUB_X result(9);
  EXPECT_EQ(run(*runner, "$seen = isNone($x); $a = $a * 2; $b = 'new'; return $a;", &vars, &result),
            "");
  EXPECT_EQ(intOf(member(vars, "$a")), 10);
  EXPECT_STREQ(member(vars, "$b").getCStr(), "new");
  EXPECT_EQ(intOf(member(vars, "$seen")), 1);
  EXPECT_EQ(intOf(member(vars, "x")), 1);
  // The result is a copy of the returned variable, not a reference to it.
  EXPECT_FALSE(result.isRef());
  EXPECT_EQ(intOf(result), 10);

  // A program that ends without a return clears the result.
  EXPECT_EQ(run(*runner, "$c = 1;", &vars, &result), "");
  EXPECT_TRUE(result.isNone());
}

TEST_F(Runner, EachRunStartsFromAnEmptyContext) {
  const char* text = "if (isNone($kept)) { printLine 'fresh'; } $kept = 1;";
  EXPECT_EQ(run(*runner, text), "fresh\n");
  StdoutCapture out;
  EXPECT_EQ(send("run", nullptr), 1);
  EXPECT_EQ(out.text(), "fresh\n");
}

TEST_F(Runner, RunScriptUsesTheVariablesAndFunctionsOfTheLoadedProgram) {
  EXPECT_EQ(run(*runner, "$x = 4; function f() { return 'loaded f'; }"), "");
  EXPECT_EQ(runScript("printLine $x, f(); $y = $x + 1;"), "4 loaded f\n");
  EXPECT_EQ(runScript("printLine $y;"), "5\n");
  // A function the event text defines is compiled and discarded.
  EXPECT_EQ(runScript("function g() { return 1; } printLine isNone(g());"), "1\n");

  YUB_X bad("$x = ;");
  platform::DebugCapture debug;
  EXPECT_EQ(send("runScript", nullptr, {&bad}), 0);
}

TEST_F(Runner, FailedLoadKeepsThePreviousProgram) {
  EXPECT_EQ(run(*runner, "printLine 'first';"), "first\n");
  YUB_X bad("printLine ;;("), loaded(7);
  platform::DebugCapture debug;
  EXPECT_EQ(send("loadScript", &loaded, {&bad}), 1);
  EXPECT_EQ(intOf(loaded), 0);
  EXPECT_NE(debug.text().find("ERROR: syntax error"), std::string::npos);
  StdoutCapture out;
  send("run", nullptr);
  EXPECT_EQ(out.text(), "first\n");
}

TEST_F(Runner, LoadScriptFile) {
  const auto folder = std::filesystem::temp_directory_path() / "yub_runner_test";
  std::filesystem::create_directories(folder);
  const auto file = folder / "main.yub";
  {
    std::FILE* f = std::fopen(file.c_str(), "wb");
    ASSERT_NE(f, nullptr);
    std::fputs("printLine 'from file';", f);
    std::fclose(f);
  }
  YUB_X path("Z:" + file.string()), missing("Z:" + (folder / "none.yub").string()), loaded;
  EXPECT_EQ(send("loadScriptFile", &loaded, {&missing}), 1);
  EXPECT_EQ(intOf(loaded), 0);
  // A path past the platform's limit is not looked up, though it folds to the file.
  std::string farPath = "Z:" + folder.string();
  while (farPath.size() < platform::kMaxPath) farPath += "/x/..";
  YUB_X far(farPath + "/main.yub");
  EXPECT_EQ(send("loadScriptFile", &loaded, {&far}), 1);
  EXPECT_EQ(intOf(loaded), 0);
  EXPECT_EQ(send("loadScriptFile", &loaded, {&path}), 1);
  EXPECT_EQ(intOf(loaded), 1);
  StdoutCapture out;
  send("run", nullptr);
  EXPECT_EQ(out.text(), "from file\n");
  // A file named in Chinese: the script names it in GBK, the file system in UTF-8.
  {
    std::FILE* f = std::fopen((folder / "\u84dd.yub").c_str(), "wb");
    ASSERT_NE(f, nullptr);
    std::fputs("printLine 'named in Chinese';", f);
    std::fclose(f);
  }
  YUB_X chinese("Z:" + folder.string() + "/\xC0\xB6.yub");
  EXPECT_EQ(send("loadScriptFile", &loaded, {&chinese}), 1);
  EXPECT_EQ(intOf(loaded), 1);
  StdoutCapture named;
  send("run", nullptr);
  EXPECT_EQ(named.text(), "named in Chinese\n");
  std::filesystem::remove_all(folder);
}

TEST_F(Runner, ExternVariableMethods) {
  YUB_X key("$k"), five(5), three(3), copy;
  EXPECT_EQ(send("setExternVar", nullptr, {&key, &five}), 1);
  EXPECT_EQ(runScript("printLine $k;"), "5\n");
  // An index key beyond the size appends nameless members; they are not "$" variables.
  EXPECT_EQ(send("setExternVar", nullptr, {&three, &five}), 1);
  YUB_X done;
  EXPECT_EQ(send("copyExternVars", &done, {&copy}), 1);
  EXPECT_EQ(intOf(done), 1);
  ASSERT_TRUE(copy.isObject());
  YUB_X size;
  call(copy.getObject(), "getSize", &size);
  EXPECT_EQ(intOf(size), 1);
  EXPECT_EQ(intOf(member(copy, "$k")), 5);

  YUB_X erased;
  EXPECT_EQ(send("eraseExternVar", &erased, {&key}), 1);
  EXPECT_EQ(runScript("printLine isNone($k);"), "1\n");
}

// An event text run in a runner that never ran has no context: its top-level variables are
// passed as frame-owned none values, and assigning to one changes nothing.
TEST_F(Runner, RunScriptWithoutContext) {
  EXPECT_EQ(runScript("printLine isNone($x); $x = 1; printLine isNone($x);"), "1\n1\n");
}

// A nested "run" installs a fresh context; the outer run then continues with the inner run's
// variables, and nothing it was using is freed under it.
TEST_F(Runner, NestedRunOfTheSameRunner) {
  YUB_X vars = variablesWithRunner(), inner = newObject(), tag("$tag"), outer("outer"),
        innerTag("inner"), innerName("$$inner");
  call(vars.getObject(), "set", nullptr, {&tag, &outer});
  call(vars.getObject(), "set", nullptr, {&innerName, &inner});
  call(inner.getObject(), "set", nullptr, {&tag, &innerTag});
  const char* text =
      "$seen = $tag; if ($tag == 'outer') { $$r->run($$inner); } printLine $tag, $seen;";
  EXPECT_EQ(run(*runner, text, &vars), "inner inner\ninner inner\n");
  EXPECT_STREQ(member(inner, "$seen").getCStr(), "inner");
  EXPECT_STREQ(member(vars, "$seen").getCStr(), "inner");
  // Drop the context that holds $$inner and $$r.
  EXPECT_EQ(run(*runner, "$done = 1;"), "");
}

TEST_F(Runner, DeleteWhileRunningWaitsForTheRunToEnd) {
  YUB_X vars = variablesWithRunner();
  EXPECT_EQ(run(*runner, "$$r->delete(); printLine 'still running', $tag; $tag = 1;", &vars),
            "still running \n");
  runner = nullptr;  // gone once "run" returned
  EXPECT_EQ(intOf(member(vars, "$tag")), 1);
}

TEST_F(Runner, DeleteThroughTheLifeCycleList) {
  YUB_X held(static_cast<YUB_IEntry*>(runner));
  ASSERT_EQ(objmodel::sendRuntime_putObjIntoLC(&held), 1);
  EXPECT_EQ(run(*runner, "printLine 1;"), "1\n");
  held.clear();  // the count drops to zero and the runtime sends "delete"
  runner = nullptr;
}

TEST_F(Runner, ReloadWhileRunningKeepsTheRunningProgram) {
  YUB_X vars = variablesWithRunner();
  EXPECT_EQ(run(*runner,
                "$$r->loadScript('printLine 2;'); $i = 0; while ($i < 2) { print 1; $i = $i + 1; } "
                "printLine;",
                &vars),
            "1 1 \n");
  StdoutCapture out;
  send("run", nullptr);
  EXPECT_EQ(out.text(), "2\n");
}

TEST_F(Runner, EraseWhileRunning) {
  YUB_X vars = variablesWithRunner();
  const char* text =
      "function f($p) { extern $$r; $$r->eraseExternVar('$x'); printLine $p, isNone($x); } "
      "$x = 7; f($x); printLine isNone($x);";
  EXPECT_EQ(run(*runner, text, &vars), "7 1\n1\n");
  EXPECT_EQ(run(*runner, "$done = 1;"), "");
}

TEST_F(Runner, CancelAndYieldAtInstructionBoundaries) {
  struct Watch {
    MyScriptRunner* runner;
    int yields = 0;
  } watch{runner};
  runner->setYieldHandler(
      [](void* data) {
        auto* w = static_cast<Watch*>(data);
        if (++w->yields < 3) {
          w->runner->requestYield();
        } else {
          w->runner->requestCancel();
        }
      },
      &watch);
  // Loops of plain assignments, of member assignments answered on the loop's own path and
  // of int steps only: each passes a boundary on every iteration.
  const char* sources[] = {
      "function spin() { while (1) { $i = 1; } } $n = 1; spin(); $n = 2;",
      "function spin() { $o = newObject(); while (1) { $o.n = 1; } } $n = 1; spin(); $n = 2;",
      "function spin() { $i = 0; while ($i >= 0) { $i = $i + 1; if ($i > 9) { $i = 0; } } } "
      "$n = 1; spin(); $n = 2;",
  };
  for (const char* text : sources) {
    SCOPED_TRACE(text);
    watch.yields = 0;
    YUB_X source(text), loaded;
    ASSERT_EQ(send("loadScript", &loaded, {&source}), 1);
    YUB_X vars = newObject();
    runner->requestYield();
    EXPECT_EQ(send("run", nullptr, {&vars}), 1);
    EXPECT_EQ(watch.yields, 3);
    EXPECT_EQ(intOf(member(vars, "$n")), 1);  // every frame ended, the top level included
  }

  // The cancel is not left standing for the next run.
  runner->setYieldHandler(nullptr, nullptr);
  EXPECT_EQ(run(*runner, "printLine 'next';"), "next\n");
}

}  // namespace
}  // namespace script::test
