// Script classes: instances made by "Util::newClass", their methods, their life in the
// runtime's life-cycle list and what happens when they outlive the runner that made them.
#include <gtest/gtest.h>

#include <mutex>
#include <thread>

#include "../src/class_object.h"
#include "engine_host.h"
#include "platform/script_lock.h"

namespace script::test {
namespace {

class Classes : public EngineHost {
public:
  void SetUp() override {
    EngineHost::SetUp();
    ASSERT_TRUE(mount(YUB_SCRIPT_ENGINE_LIBRARY));
    ASSERT_EQ(ScriptClassObject::liveCount(), 0);
  }
  void TearDown() override {
    EXPECT_EQ(ScriptClassObject::liveCount(), 0) << "class objects left alive";
    EngineHost::TearDown();
  }
};

const char kPoint[] =
    "class Point {"
    "  function Point($x, $y) { $this.x = $x; $this.y = $y; }"
    "  function sum() { return $this.x + $this.y; }"
    "  function move($d) { $this.x += $d; $this->touch(); }"
    "  function touch() { static $count; if (isNone($count)) { $count = 0; } $count++;"
    "    return $count; }"
    "  function push($v) { return 'class push'; }"
    "  function args($a, $b) { return isNone($b); }"
    "  function nothing() { }"
    "}"
    "class Bare { function hello() { return 'hi'; } }"
    "class Wide {"
    "  function Wide() { $this.a = 1; $this.b = 2; $this.c = 3; $this.d = 4;"
    "    $this.e = 5; $this.longerName = 6; }"
    "  function total() { return $this.a + $this.b + $this.c + $this.d + $this.e"
    "    + $this.longerName + $this.extra; }"
    "}";

TEST_F(Classes, InstancesAndMethods) {
  struct Case {
    const char* what;
    const char* script;
    const char* printed;
  } cases[] = {
      {"constructor and members", "$p = newClass('Point', 3, 4); printLn $p.x, $p->get('y');",
       "3 4\n"},
      {"method with result", "$p = newClass('Point', 3, 4); printLn $p->sum();", "7\n"},
      {"method calling a method on $this",
       "$p = newClass('Point', 1, 1); $p->move(5); printLn $p.x, $p->touch();", "6 2\n"},
      {"separate members, shared statics",
       "$a = newClass('Point', 1, 2); $b = newClass('Point', 10, 20); $a->touch(); $b->touch(); "
       "printLn $a->sum(), $b->sum(), $a->touch();",
       "3 30 3\n"},
      {"container method wins over a class method",
       "$p = newClass('Point', 0, 0); $p->push(9); printLn $p->getSize(), $p[2];", "3 9\n"},
      {"missing arguments are none", "$p = newClass('Point'); printLn $p->args(1), isNone($p.x);",
       "1 1\n"},
      {"method without return clears the result",
       "$p = newClass('Point', 1, 2); $r = 5; $r = $p->nothing(); printLn isNone($r);", "1\n"},
      {"class without constructor", "$b = newClass('Bare', 1); printLn $b->hello(), $b->getSize();",
       "hi 0\n"},
      {"unknown class", "$u = newClass('Nothing'); printLn isObject($u), $u->hello();", "1 \n"},
      {"newClass without result makes nothing", "newClass('Point', 1, 2); printLn 'ok';", "ok\n"},
      {"name in any letter case", "$p = util::NEWCLASS('Point', 2, 2); printLn $p->sum();", "4\n"},
      {"members past the first few, long names among them",
       "$w = newClass('Wide'); $w.extra = 7; $w->erase('c'); $w.c = 30; "
       "printLn $w->total(), $w.longerName, $w->getSize(), $w[6];",
       "55 6 7 30\n"},
      {"a wide class's later instances: members past the first twelve, taken out, copied in",
       "$w = newClass('Wide'); $w = 0; $w = newClass('Wide'); $w.extra = 7; $w.m0 = 0; "
       "$w.m1 = 1; $w.m2 = 2; $w.m3 = 3; $w.m4 = 4; $w.m5 = 5; $w.m6 = 6; $w.m7 = 7; "
       "$w->erase('c'); $w.c = 30; printLn $w->total(), $w.m7, $w->getSize(), $w[6]; "
       "$v = newClass('Wide'); $v.extra = 1; $src = newObject(); $src.k = 1; "
       "$v->cloneObjectTree($src); $v.z = 5; $u = newClass('Wide'); $u.extra = 0; "
       "printLn $v.k, $v.z, $v->getSize(), $u->total();",
       "55 7 15 0\n1 5 2 21\n"},
      {"members copied in from a tree, then one more",
       "$w = newClass('Wide'); $src = newObject(); $src.k = 1; $src.list = newArray(); "
       "$src.list->push(2); $w->cloneObjectTree($src); $w.z = 5; "
       "printLn $w.k, $w.list[0], $w.z, $w->getSize(), isNone($w.a);",
       "1 2 5 3 1\n"},
      {"an injected extension takes the class's place",
       "$p = newClass('Point', 1, 2); $p->injectObjectExt(newObject()); "
       "printLn isNone($p->sum()), $p.x;",
       "1 1\n"},
  };
  platform::DebugCapture debug;  // unknown names are reported there
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(runText(std::string(kPoint) + c.script), c.printed);
    EXPECT_EQ(ScriptClassObject::liveCount(), 0);
  }
}

// The instance lives in the life-cycle list; when the last value lets it go, it goes once,
// its class part with it (a second "delete" would reach freed memory before the sanitizer
// stops the test).
TEST_F(Classes, ClassObjectGoesWithItsLastValue) {
  auto* runner = new MyScriptRunner();
  YUB_X vars = newObject();
  run(*runner, std::string(kPoint) +
                   "$t = newClass('Point'); $t = 0; $$kept = newClass('Point', 1, 2); "
                   "$copy = $$kept; $$list = newArray(); $$list->push($copy);",
      &vars);
  EXPECT_EQ(ScriptClassObject::liveCount(), 1);
  destroy(runner);  // the host's variables hold $$kept, $copy and the list
  EXPECT_EQ(ScriptClassObject::liveCount(), 1);
  YUB_X instance, zero(0), list = member(vars, "$$list");
  call(list.getObject(), "get", &instance, {&zero});
  list.clear();
  vars.clear();
  EXPECT_EQ(ScriptClassObject::liveCount(), 1);  // still held here
  EXPECT_EQ(intOf(member(instance, "y")), 2);
  instance.clear();
  EXPECT_EQ(ScriptClassObject::liveCount(), 0);
}

// An instance handed out by a runner keeps working while the runner lives; afterwards its
// method calls answer 0 and change nothing.
TEST_F(Classes, InstanceOutlivesItsRunner) {
  auto* runner = new MyScriptRunner();
  YUB_X vars = newObject();
  run(*runner, std::string(kPoint) + "$$p = newClass('Point', 2, 3);", &vars);
  YUB_X instance = member(vars, "$$p"), result(-1), five(5);
  ASSERT_TRUE(instance.isObject());
  EXPECT_EQ(call(instance.getObject(), "sum", &result), 1);
  EXPECT_EQ(intOf(result), 5);
  // A missing method, and a call with no room left for "$this", leave the result.
  YUB_CallRecord ten{};
  ten.name = "sum";
  ten.result = &result;
  ten.argc = 10;
  for (YUB_X*& arg : ten.argv) arg = &five;
  EXPECT_EQ(instance.getObject()->entry(&ten), 0);
  EXPECT_EQ(call(instance.getObject(), "nope", &result), 0);
  EXPECT_EQ(intOf(result), 5);
  destroy(runner);
  result.setInt(-1);
  EXPECT_EQ(call(instance.getObject(), "sum", &result), 0);
  EXPECT_EQ(call(instance.getObject(), "move", nullptr, {&five}), 0);
  EXPECT_EQ(intOf(result), -1);
  EXPECT_EQ(intOf(member(instance, "x")), 2);  // the members stay readable
  EXPECT_EQ(ScriptClassObject::liveCount(), 1);
  instance.clear();
  vars.clear();
  EXPECT_EQ(ScriptClassObject::liveCount(), 0);
}

// One instance used by two threads at once: the runner's own script calls its method in a
// loop while another thread calls the same method from outside, each holding the script lock
// as every thread working on script values does (handed over between the loop's statements). No call is lost; once the runner is gone,
// the other thread's calls answer 0.
TEST_F(Classes, InstanceSharedBetweenThreads) {
  constexpr int kCalls = 300;
  auto* runner = new MyScriptRunner();
  YUB_X vars = newObject();
  const std::string acc =
      "class Acc { function Acc() { $this.n = 0; } "
      "function bump($d) { $this.n += $d; return $this.n; } } ";
  run(*runner, acc + "$$acc = newClass('Acc');", &vars);
  YUB_X instance = member(vars, "$$acc");
  ASSERT_TRUE(instance.isObject());
  int answered = 0;
  std::thread other([&] {
    YUB_X one(1), result;
    for (int i = 0; i < kCalls; ++i) {
      std::lock_guard<platform::ScriptLock> hold(platform::ScriptLock::instance());
      answered += call(instance.getObject(), "bump", &result, {&one});
    }
  });
  run(*runner, acc + "$i = 0; while ($i < " + std::to_string(kCalls) + ") { $$acc->bump(2); $i++; }",
      &vars);
  other.join();
  EXPECT_EQ(answered, kCalls);
  EXPECT_EQ(intOf(member(instance, "n")), kCalls * 3);
  destroy(runner);
  std::thread late([&] {
    YUB_X one(1), result(-1);
    std::lock_guard<platform::ScriptLock> hold(platform::ScriptLock::instance());
    EXPECT_EQ(call(instance.getObject(), "bump", &result, {&one}), 0);
    EXPECT_EQ(intOf(result), -1);
  });
  late.join();
  EXPECT_EQ(intOf(member(instance, "n")), kCalls * 3);
  instance.clear();
  vars.clear();
}

// An instance calls the method of the runner's current program: a program loaded later
// that defines the class again, or defines a method the first one lacked, is seen by the
// next call, from a script or from outside.
TEST_F(Classes, MethodCallsFollowTheRunnersCurrentProgram) {
  auto* runner = new MyScriptRunner();
  YUB_X vars = newObject();
  run(*runner,
      "class C { function f() { return 1; } } $$o = newClass('C'); $$a = $$o->f(); "
      "$$a = $$a + $$o->f(); $$m = $$o->g();",
      &vars);
  EXPECT_EQ(intOf(member(vars, "$$a")), 2);
  EXPECT_TRUE(member(vars, "$$m").isNone());
  run(*runner,
      "class C { function f() { return 10; } function g() { return 3; } } "
      "$$b = $$o->f(); $$c = $$o->g(); $$b = $$b + $$o->f();",
      &vars);
  EXPECT_EQ(intOf(member(vars, "$$b")), 20);
  EXPECT_EQ(intOf(member(vars, "$$c")), 3);
  YUB_X instance = member(vars, "$$o"), result;
  EXPECT_EQ(call(instance.getObject(), "f", &result), 1);
  EXPECT_EQ(intOf(result), 10);
  instance.clear();
  destroy(runner);
  vars.clear();
}

// The same through the module: "SE::compile" runs the text in a runner that ends with the
// call, while the instance lives on in the variables object.
TEST_F(Classes, InstanceMadeUnderCompileOutlivesTheCall) {
  YUB_X vars = newObject(), text(std::string(kPoint) +
                                 "$$p = newClass('Point', 2, 3); $$s = $$p->sum();");
  ASSERT_EQ(send("SE::compile", nullptr, {&text, &vars}), 1);
  EXPECT_EQ(intOf(member(vars, "$$s")), 5);
  YUB_X instance = member(vars, "$$p"), result(-1);
  EXPECT_EQ(call(instance.getObject(), "sum", &result), 0);
  EXPECT_EQ(intOf(result), -1);
  // And from a script of another runner.
  YUB_X again("$$r = $$p->sum(); $$x = $$p.x;");
  ASSERT_EQ(send("SE::compile", nullptr, {&again, &vars}), 1);
  EXPECT_TRUE(member(vars, "$$r").isNone());
  EXPECT_EQ(intOf(member(vars, "$$x")), 2);
}

}  // namespace
}  // namespace script::test
