// Scripts compiled from text and run through a runner on the real runtime; what they print
// is compared byte for byte, one table per language feature.
#include <gtest/gtest.h>
#include <pthread.h>

#include <cstddef>
#include <cstdint>
#include <iterator>
#include <string>

#include "platform/stack_room.h"
#include "run_host.h"

namespace script::test {
namespace {

struct Golden {
  const char* what;
  const char* script;
  const char* printed;
};

class ScriptRun : public RunHost {
public:
  template <std::size_t N>
  void expectGolden(const Golden (&cases)[N]) {
    platform::DebugCapture debug;  // unknown names are reported there
    for (const Golden& c : cases) {
      SCOPED_TRACE(c.what);
      EXPECT_EQ(runText(c.script), c.printed);
    }
  }
};

TEST_F(ScriptRun, OperatorsAndPrecedence) {
  const Golden cases[] = {
      // "**" binds like "*": 2 * 3 ** 2 is (2 * 3) ** 2.
      {"arithmetic", "printLine 2 + 3 * 4 - 1, 2 * 3 ** 2, 7 / 2, 7.0 / 2, 7 % 3, 3!, -3!;",
       "13 36 3 3.5000 1 6 -6\n"},
      {"grouping", "printLine (2 + 3) * 4, 2 * (3 + 4) - (1);", "20 13\n"},
      {"comparisons and logic",
       "printLine 1 < 2, 2 <= 1, 1 == 1.0, 'a' != 'b', 1 && 0, 1 || 0, !0, not 1, 0 or 0;",
       "1 0 1 1 0 1 1 0 0\n"},
      {"text", "printLine 'ab' + 'cd', 'x' * 3, 1 + 2 + 'z', 'z' + 1 + 2;", "abcd xxx 3z z12\n"},
      {"assignments",
       "$s = 10; $s += 5; $s -= 3; $s *= 2; $s /= 4; $s++; ++$s; $s--; printLine $s;", "7\n"},
      {"members and elements",
       "$o.name = 'box'; $o.size = 3; $a[2] = 'c'; "
       "printLine $o.name, $o.size, $a->getSize(), $a[2];",
       "box 3 3 c\n"},
      {"method call on a text makes a container",
       "$t = 'str'; $t->push(5); printLine $t->getSize();", "1\n"},
  };
  expectGolden(cases);
}

TEST_F(ScriptRun, CommandsAndCalls) {
  const Golden cases[] = {
      {"command with arguments", "print 'a', 'b'; printLine;", "a b \n"},
      {"one parenthesised argument is a command", "print('a'); print('b') + 'c'; printLine;",
       "a bc \n"},
      {"call expression", "$n = getSize('abc'); printLine $n;", "3\n"},
      {"namespaced name", "Util::printLine 'x';", "x\n"},
      {"unknown name does nothing", "noSuchThing 1; $x = noSuchThing(); printLine isNone($x);",
       "1\n"},
  };
  expectGolden(cases);
}

TEST_F(ScriptRun, ControlFlow) {
  const Golden cases[] = {
      {"if", "if (1) { print 'a'; } if (0) { print 'b'; } printLine;", "a \n"},
      {"if on none", "if ($unset) { print 'then'; } printLine 'end';", "end\n"},
      {"if else", "if ($unset) { printLine 'then'; } else { printLine 'else'; }", "else\n"},
      {"empty else", "if (0) { printLine 'then'; } else { } printLine 'end';", "end\n"},
      {"truth of values",
       "if (0.4) { print 'a'; } if (0.6) { print 'b'; } if ('1x') { print 'c'; } "
       "if ('x') { print 'd'; } $o.m = 1; if ($o) { print 'e'; } if ($o.m) { print 'f'; } "
       "printLine;",
       "b c f \n"},
      {"while with break and continue",
       "$i = 0; while ($i < 6) { $i = $i + 1; if ($i == 2) { continue; } if ($i == 5) { break; } "
       "print $i; } printLine;",
       "1 3 4 \n"},
      {"nested loops",
       "$i = 0; while ($i < 3) { $j = 0; while (1) { $j = $j + 1; if ($j > $i) { break; } "
       "print $i + '' + $j; } $i = $i + 1; } printLine;",
       "11 21 22 \n"},
      {"do while",
       "$j = 0; do { $j = $j + 1; if ($j == 2) { continue; } print $j; } while ($j < 4); "
       "printLine;",
       "1 3 4 \n"},
      {"for", "$k = 0; for ($k; $k < 3; $k) { print $k; $k = $k + 1; } printLine;", "0 1 2 \n"},
      {"break outside a loop", "break; continue; printLine 'on';", "on\n"},
      {"top-level return", "printLine 1; return; printLine 2;", "1\n"},
  };
  expectGolden(cases);
}

TEST_F(ScriptRun, FunctionsAndParameters) {
  const Golden cases[] = {
      {"by reference",
       "function inc($p) { $p = $p + 1; } $a = 1; inc($a); inc($a); printLine $a;", "3\n"},
      {"a callee that writes a literal argument writes a copy",
       "function inc($p) { $p = $p + 1; return $p; } $i = 0; "
       "while ($i < 3) { print inc(1); $i = $i + 1; } printLine;",
       "2 2 2 \n"},
      {"missing and extra arguments",
       "function two($x, $y) { printLine $x, isNone($y); } two(1); two(1, 2, 3);", "1 1\n1 0\n"},
      // Each call binds every parameter afresh: what an earlier call passed or assigned is
      // gone.
      {"a parameter left out after a call that passed it",
       "function two($x, $y) { printLine $x, isNone($y); } two(1, 2); two(3); two(4, 5);",
       "1 0\n3 1\n4 0\n"},
      {"a missing parameter assigned in the call",
       "function f($a) { if (isNone($a)) { $a = 'x' + ''; } print $a; } "
       "f(); f(); f(5); $s = 'y'; f($s); f(); printLine;",
       "x x 5 y x \n"},
      {"static",
       "function count() { static $c; if (isNone($c)) { $c = 0; } $c = $c + 1; return $c; } "
       "count(); count(); printLine count();",
       "3\n"},
      {"extern and local",
       "$g = 'global'; function ext() { extern $g; $g = $g + '!'; } "
       "function loc() { $g = 'local'; return $g; } ext(); printLine loc(), $g;",
       "local global!\n"},
      {"function defined after its call",
       "printLine later(2); function later($x) { return $x * 10; }", "20\n"},
      {"a utility name wins over a script function",
       "function trim($s) { return 'mine'; } printLine trim('  x  ');", "x\n"},
      {"a namespaced script function no module answers",
       "function My::twice($x) { return $x * 2; } printLine My::twice(4);", "8\n"},
  };
  expectGolden(cases);
}

// Faults of the interpreter as first designed, kept as permanent cases.
TEST_F(ScriptRun, MendedFaults) {
  const Golden cases[] = {
      // Temporaries live in the activation: the inner call does not overwrite $n - 1 and the
      // product of the outer one.
      {"recursive factorial in one expression",
       "function fact($n) { if ($n <= 1) { return 1; } return $n * fact($n - 1); } "
       "printLine fact(4), fact(10);",
       "24 3628800\n"},
      {"recursion keeps intermediate results",
       "function fib($n) { if ($n < 2) { return $n; } return fib($n - 1) + fib($n - 2); } "
       "printLine fib(15);",
       "610\n"},
      // A returned parameter is copied, not handed back as a reference into a frame that ends.
      {"returned parameter",
       "function id($p) { return $p; } function g() { $l = 4; return id($l); } "
       "$v = g(); $w = g() + 1; printLine $v, $w;",
       "4 5\n"},
  };
  expectGolden(cases);
}

TEST_F(ScriptRun, RunawayRecursionEndsWithOneMessage) {
  platform::DebugCapture debug;
  EXPECT_EQ(runText("function deep($n) { return deep($n + 1); } printLine 'before'; "
                    "$r = deep(0); printLine 'after', isNone($r);"),
            "before\nafter 1\n");
  EXPECT_EQ(debug.text(), "YUB Script Err-- calls nested deeper than 1000, not run: deep\n");
}

// Native code that takes the thread's stack down to a little above its floor (where runs
// are still started), then runs `then` there.
template <typename Then>
[[gnu::noinline]] void nearTheFloor(uintptr_t floor, const Then& then) {
  volatile char pad[4096];
  pad[0] = 1;
  if (platform::stackPosition() > floor + 64 * 1024) {
    nearTheFloor(floor, then);
  } else {
    then();
  }
  pad[1] = pad[0];
}

// Frames the caller's loop makes directly reuse the thread's nesting levels, made earlier
// from wherever the stack then stood; they check the stack only every few levels. A
// recursion whose levels were all made near the top of a large stack, run again from native
// code near the stack's floor, is refused before the stack ends, with one line.
TEST_F(ScriptRun, ADirectRecursionRunAgainNearTheStackFloorIsRefused) {
  struct Run {
    ScriptRun* test;
    std::string first, second;
  } run{this, {}, {}};
  platform::DebugCapture debug;
  pthread_attr_t attr;
  pthread_attr_init(&attr);
  ASSERT_EQ(pthread_attr_setstacksize(&attr, std::size_t{32} * 1024 * 1024), 0);
  pthread_t thread;
  ASSERT_EQ(pthread_create(
                &thread, &attr,
                [](void* context) -> void* {
                  auto* r = static_cast<Run*>(context);
                  auto* runner = new MyScriptRunner();
                  r->first = r->test->run(
                      *runner,
                      "function deep($n) { if ($n >= 990) { return $n; } return deep($n + 1); }\n"
                      "printLine isNone(deep(0));");
                  nearTheFloor(platform::stackFloor(), [&] {
                    StdoutCapture out;
                    r->test->call(runner, "run", nullptr);
                    r->second = out.text();
                  });
                  r->test->destroy(runner);
                  return nullptr;
                },
                &run),
            0);
  pthread_join(thread, nullptr);
  pthread_attr_destroy(&attr);
  EXPECT_EQ(run.first, "0\n");
  EXPECT_EQ(run.second, "1\n");
  EXPECT_EQ(debug.text(),
            "YUB Script Err-- calls nested deeper than the thread's stack allows, not run: "
            "deep\n");
}

}  // namespace
}  // namespace script::test
