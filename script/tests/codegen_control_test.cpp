// Code generation for control flow: listings of the worked examples, loops nested in loops and
// branches, `for` as a real loop, the block marks each construct takes, and what the listings
// do when run.
#include "codegen_fixture.h"
#include "mini_runner.h"

namespace script::test {
namespace {

// What the main function of a text prints when its control flow runs.
std::string runOutput(std::string_view text) {
  MyScriptCompiler c;
  EXPECT_TRUE(c.compile(text)) << text;
  MiniRunner r(*c.mainFunction());
  r.run();
  EXPECT_FALSE(r.runaway) << text;
  return r.out;
}

TEST_F(Codegen, WorkedExamples) {
  expectListings({
      {"$i = 0; while ($i < 2) { if ($i == 1) { print $i; } $i = $i + 1; } print 9;",
       lines({"0: Util::=(0, $i)", "1: Util::<($i, 2) -> t1", "2: while {t1, 1, 3, 9}",
              "3: Util::==($i, 1) -> t2", "4: if {t2, 5, 6}", "5: Util::print($i)",
              "6: Util::add($i, 1) -> t3", "7: Util::=(t3, $i)", "8: jump {1}",
              "9: Util::print(9)"})},
      {"if ($a > 0) { $b = 1; } else { $b = 2; } "
       "do { $b = $b + 1; if ($b == 3) { break; } } while ($b < 5);",
       lines({"0: Util::>($a, 0) -> t1", "1: ifelse {t1, 2, 3, 4, 5}", "2: Util::=(1, $b)",
              "3: jump {5}", "4: Util::=(2, $b)", "5: Util::add($b, 1) -> t2",
              "6: Util::=(t2, $b)", "7: Util::==($b, 3) -> t3", "8: if {t3, 9, 10}",
              "9: break {12}", "10: Util::<($b, 5) -> t4", "11: dowhile {5, 10, t4, 12}"})},
  });
  EXPECT_EQ(runOutput("$i = 0; while ($i < 2) { if ($i == 1) { print $i; } $i = $i + 1; } "
                      "print 9;"),
            "1 9 ");
}

TEST_F(Codegen, Branches) {
  expectListings({
      {"if ($c) { } else { }", lines({"0: ifelse {$c, 1, 1, 2, 2}", "1: jump {2}"})},
      {"if ($c) { $a = 1; }", lines({"0: if {$c, 1, 2}", "1: Util::=(1, $a)"})},
      {"if ($a) { if ($b) { $x = 1; } else { $x = 2; } }",
       lines({"0: if {$a, 1, 5}", "1: ifelse {$b, 2, 3, 4, 5}", "2: Util::=(1, $x)",
              "3: jump {5}", "4: Util::=(2, $x)"})},
      {"return; return $a + 1; break; continue;",
       lines({"0: return {-}", "1: Util::add($a, 1) -> t1", "2: return {t1}", "3: break {-1}",
              "4: continue {-1}"})},
  });
}

TEST_F(Codegen, Loops) {
  expectListings({
      // A condition without instructions: the loop goes back to the WHILE itself.
      {"while ($run) { }", lines({"0: while {$run, 0, 1, 2}", "1: jump {0}"})},
      {"while ($i < 3) { if ($i == 1) { continue; } if ($i == 2) { break; } }",
       lines({"0: Util::<($i, 3) -> t1", "1: while {t1, 0, 2, 9}", "2: Util::==($i, 1) -> t2",
              "3: if {t2, 4, 5}", "4: continue {0}", "5: Util::==($i, 2) -> t3",
              "6: if {t3, 7, 8}", "7: break {9}", "8: jump {0}"})},
      // Each break leaves the innermost loop around it.
      {"while ($a) { while ($b) { break; } break; }",
       lines({"0: while {$a, 0, 1, 6}", "1: while {$b, 1, 2, 4}", "2: break {4}",
              "3: jump {1}", "4: break {6}", "5: jump {0}"})},
      // A do loop inside an if block still loops back to its own body.
      {"if ($c) { do { $i = $i + 1; } while ($i < 3); }",
       lines({"0: if {$c, 1, 5}", "1: Util::add($i, 1) -> t1", "2: Util::=(t1, $i)",
              "3: Util::<($i, 3) -> t2", "4: dowhile {1, 3, t2, 5}"})},
      {"do { if ($i == 2) { continue; } print $i; } while ($i < 3);",
       lines({"0: Util::==($i, 2) -> t1", "1: if {t1, 2, 3}", "2: continue {4}",
              "3: Util::print($i)", "4: Util::<($i, 3) -> t2", "5: dowhile {0, 4, t2, 6}"})},
  });
}

// The marks of a construct's enclosing statements stay when the construct inserts at their
// index; marks recorded after its "{" (scanned as look-ahead) move with the code after it.
TEST_F(Codegen, MarksAtTheInsertionIndex) {
  expectListings({
      {"while ($a) { if ($b) { } }",
       lines({"0: while {$a, 0, 1, 3}", "1: if {$b, 2, 2}", "2: jump {0}"})},
      {"if ($a) { } while ($b) { }",
       lines({"0: if {$a, 1, 1}", "1: while {$b, 1, 2, 3}", "2: jump {1}"})},
      {"if ($a) { while ($b) { } }",
       lines({"0: if {$a, 1, 3}", "1: while {$b, 1, 2, 3}", "2: jump {1}"})},
      {"while ($a) { while ($b) { } }",
       lines({"0: while {$a, 0, 1, 4}", "1: while {$b, 1, 2, 3}", "2: jump {1}",
              "3: jump {0}"})},
  });
}

TEST_F(Codegen, ForIsALoop) {
  expectListings({
      {"for (f(); $i < 3; g($i)) { print $i; }",
       lines({"0: Util::f() -> t1", "1: Util::<($i, 3) -> t2", "2: while {t2, 1, 3, 6}",
              "3: Util::print($i)", "4: Util::g($i) -> t3", "5: jump {1}"})},
      // continue goes to the third expression, break past the loop.
      {"for (f(); $i < 3; g($i)) { if ($i == 1) { continue; } if ($i == 2) { break; } "
       "print $i; }",
       lines({"0: Util::f() -> t1", "1: Util::<($i, 3) -> t2", "2: while {t2, 1, 3, 12}",
              "3: Util::==($i, 1) -> t4", "4: if {t4, 5, 6}", "5: continue {10}",
              "6: Util::==($i, 2) -> t5", "7: if {t5, 8, 9}", "8: break {12}",
              "9: Util::print($i)", "10: Util::g($i) -> t3", "11: jump {1}"})},
      // An if-else closing the body falls through to the third expression.
      {"for ($a; $b; g()) { if ($c) { } else { } }",
       lines({"0: while {$b, 0, 1, 5}", "1: ifelse {$c, 2, 2, 3, 3}", "2: jump {3}",
              "3: Util::g() -> t1", "4: jump {0}"})},
      {"for ($a; $b; $c) { }", lines({"0: while {$b, 0, 1, 2}", "1: jump {0}"})},
  });
}

// Before, a `for` ran its parts once and left its marks, so the loop around it took the for's
// braces as its own block and the increment fell outside the loop.
TEST_F(Codegen, ForInsideLoopsAndBranches) {
  expectListings({
      {"while ($c) { for ($a; $b; $d) { } $i = $i + 1; }",
       lines({"0: while {$c, 0, 1, 6}", "1: while {$b, 1, 2, 3}", "2: jump {1}",
              "3: Util::add($i, 1) -> t1", "4: Util::=(t1, $i)", "5: jump {0}"})},
  });
  static const struct { const char* text; const char* printed; } cases[] = {
      {"$i = 0; $k = 0; while ($k < 2) { for ($i; $i < 3; f()) { print $i; $i = $i + 1; } "
       "$k = $k + 1; $i = 0; } print 9;",
       "0 1 2 0 1 2 9 "},
      {"$i = 0; for (0; $i < 5; f()) { $i = $i + 1; if ($i == 2) { continue; } "
       "if ($i == 4) { break; } print $i; } print 9;",
       "1 3 9 "},
      {"$i = 0; if (1) { for (0; $i < 2; f()) { $i = $i + 1; print $i; } } print 9;",
       "1 2 9 "},
      {"$i = 0; do { for ($j; $j < 2; f()) { print $j; $j = $j + 1; } $j = 0; $i = $i + 1; } "
       "while ($i < 2);",
       "0 1 0 1 "},
      {"$i = 0; for (0; $i < 2; f()) { $j = 0; for (0; $j < 2; f()) { print $j; "
       "$j = $j + 1; if ($j == 1) { continue; } } $i = $i + 1; }",
       "0 1 0 1 "},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    EXPECT_EQ(runOutput(c.text), c.printed);
  }
}

// Every construct takes its own marks: none are left behind in the function that holds them.
TEST_F(Codegen, ConstructsLeaveNoMarks) {
  static const char* const cases[] = {
      "if ($a) { } else { } if ($b) { } while ($c) { } do { } while ($d);",
      "for ($a; $b; $c) { for ($d; $e; $f) { } } if ($x) { }",
      "class C { function m() { } } class D { }",
      "while ($a) { class E { } if ($b) { } }",
      "function f() { class G { } }",
  };
  for (const char* text : cases) {
    SCOPED_TRACE(text);
    MyScriptCompiler c;
    ASSERT_TRUE(c.compile(text));
    EXPECT_TRUE(c.mainFunction()->blocks.empty());
  }
}

// Before, a class body's braces stayed behind and the enclosing while took them for its block.
TEST_F(Codegen, ClassBodyInsideALoop) {
  expectListings({
      {"while ($a) { class C { } $i = 1; }",
       lines({"0: while {$a, 0, 1, 3}", "1: Util::=(1, $i)", "2: jump {0}"})},
  });
}

// A top-level if whose look-ahead is `function` belongs to the main function, although the
// function's record is open when the if is reduced.
TEST_F(Codegen, IfBeforeAFunction) {
  MyScriptCompiler c;
  ASSERT_TRUE(c.compile("if ($a == 1) { $x = 1; } function f() { $y = 2; }"));
  EXPECT_EQ(dumpCode(*c.mainFunction()),
            lines({"0: Util::==($a, 1) -> t1", "1: if {t1, 2, 3}", "2: Util::=(1, $x)"}));
  EXPECT_EQ(dumpCode(*c.functionTable()->find("Util::f")), lines({"0: Util::=(2, $y)"}));
}

// A construct whose marks are missing emits nothing: it never inserts at, or moves indexes
// from, position -1.
TEST_F(Codegen, ConstructWithoutMarksEmitsNothing) {
  static const struct { const char* name; void (*hook)(MyScriptCompiler&); } cases[] = {
      {"if", [](MyScriptCompiler& c) { c.onIf(0); }},
      {"ifelse", [](MyScriptCompiler& c) { c.onIfElse(0); }},
      {"while", [](MyScriptCompiler& c) { c.onWhile(0); }},
      {"do", [](MyScriptCompiler& c) { c.onDoWhile(0); }},
      {"for", [](MyScriptCompiler& c) { c.onFor(0, 0, 0); }},
      {"while with only its keyword mark",
       [](MyScriptCompiler& c) {
         c.onBlockMark(BLOCK_WHILE);
         c.onWhile(0);
       }},
      {"if with a lone close mark",
       [](MyScriptCompiler& c) {
         c.onBlockMark(BLOCK_CLOSE);
         c.onIf(0);
       }},
  };
  for (const auto& k : cases) {
    SCOPED_TRACE(k.name);
    MyScriptCompiler c;
    ASSERT_TRUE(c.compile("$c = 1; $d = 2;"));
    const std::string before = dumpCode(*c.mainFunction());
    k.hook(c);
    EXPECT_EQ(dumpCode(*c.mainFunction()), before);
  }
}

}  // namespace
}  // namespace script::test
