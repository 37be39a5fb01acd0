// Programs built by hand through the program model: the link pass, and instruction layouts
// and operands no compile produces (malformed ranges, unknown kinds, missing slots).
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <memory>

#include "../src/frame.h"
#include "../src/shared_cells.h"
#include "run_host.h"
#include "script/compiler.h"
#include "script/link.h"

namespace script::test {
namespace {

// Builds one main function.
struct Builder {
  ScriptProgram program{std::make_unique<tagFUNCINFO>(), std::make_unique<tagFUNCTABLE>(),
                        std::make_unique<tagCLASSTABLE>()};
  tagFUNCINFO& f = *program.main;

  int32_t constant(int32_t v) {
    f.addValue(YUB_X(v));
    return f.slotCount() - 1;
  }
  int32_t text(const char* v) {
    f.addValue(YUB_X(v));
    return f.slotCount() - 1;
  }
  int32_t temp() {
    f.addValue(YUB_X());
    return f.slotCount() - 1;
  }
  int32_t var(const char* name) {
    f.addVariable(name, YUB_X(), VAR_EXTERN);
    return f.slotCount() - 1;
  }
  void call(const char* name, std::initializer_list<int32_t> operands, int32_t result = -1,
            int32_t object = -1) {
    f.code.push_back(tagINSTRUCTION::makeCall(object, name, operands, result));
  }
  void print(int32_t slot) { call("Util::print", {slot}); }
  tagINSTRUCTION& control(uint8_t kind) {
    f.code.push_back(std::make_unique<tagINSTRUCTION>(kind));
    return *f.code.back();
  }
  int32_t next() const { return static_cast<int32_t>(f.code.size()); }
};

class Interpreter : public RunHost {
public:
  // Links the built program, runs it in a fresh runner and returns what it printed.
  std::string runBuilt(Builder& b, YUB_X* result = nullptr) {
    linkProgram(b.program.main.get(), b.program.functions.get());
    auto* runner = new MyScriptRunner();
    runner->takeProgram(std::move(b.program));
    StdoutCapture out;
    EXPECT_EQ(call(runner, "run", result), 1);
    std::string printed = out.text();
    destroy(runner);
    return printed;
  }
};

TEST_F(Interpreter, LinkPass) {
  Builder b;
  const int32_t one = b.constant(1), t1 = b.temp(), t2 = b.temp(), t3 = b.temp(), x = b.var("$x");
  b.call("Util::add", {one, one}, t1);
  b.call("util::NEWCLASS", {}, t2);
  b.call("UTIL::runtimeinclude", {one});
  b.call("Nowhere::f", {}, t3);
  b.call("getSize", {}, x, one);   // a method call: never bound
  linkFunction(b.f);

  const CallLayout& add = b.f.code[0]->call;
  EXPECT_EQ(add.special, SPECIAL_NONE);
  EXPECT_NE(add.directEntry, nullptr);
  EXPECT_NE(add.directHandler, nullptr);
  EXPECT_EQ(b.f.code[1]->call.special, SPECIAL_NEWCLASS);
  EXPECT_EQ(b.f.code[1]->call.directHandler, nullptr);
  EXPECT_EQ(b.f.code[2]->call.special, SPECIAL_INCLUDE);
  EXPECT_EQ(b.f.code[3]->call.directEntry, nullptr);
  EXPECT_EQ(b.f.code[3]->call.directHandler, nullptr);
  EXPECT_EQ(b.f.code[4]->call.directHandler, nullptr);

  EXPECT_EQ(b.f.slot(t1)->temporary, 1);
  EXPECT_EQ(b.f.slot(t2)->temporary, 1);
  EXPECT_EQ(b.f.slot(t3)->temporary, 1);
  EXPECT_EQ(b.f.slot(x)->temporary, 0);
  EXPECT_EQ(b.f.slot(one)->temporary, 0);
}

// The parameters a function may write through its binding, as the link pass notes them
// (a call binds a constant argument of such a parameter to a copy), and the constant
// operands of its calls.
TEST_F(Interpreter, LinkPassNotesWrittenParametersAndConstantOperands) {
  struct Case {
    const char* what;
    const char* function;  // the program's first function
    uint16_t written;
  } cases[] = {
      {"only read by operators and conditions",
       "function f($a, $b) { if ($a < 1) { return $a + $b * 2; } return -$b; }", 0},
      {"assigned, the value assigned only read",
       "function f($a, $b) { $a = $b; }", 0b01},
      {"incremented, compound-assigned", "function f($a, $b, $c) { $a++; $b += 1; }", 0b011},
      {"handed to a call that may write it", "function f($a, $b) { printLn $b; }", 0b10},
      {"a method called on it, an element of it",
       "function f($a, $b) { $a->push(1); $b[0] = 2; }", 0b11},
      {"declared static or extern: never written through the binding",
       "function f($a, $b) { static $a; extern $b; $a = 1; $b = 2; }", 0},
      {"a data block may reach every variable", "function f($a) { <tag>body</tag> }", 0b1},
      {"a method's $this comes first", "class C { function m($a, $b) { $b = 1; } }", 0b100},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    MyScriptCompiler compiler;
    ASSERT_TRUE(compiler.compile(c.function));
    ScriptProgram program = compiler.takeProgram();
    ASSERT_FALSE(program.functions->functions.empty());
    EXPECT_EQ(program.functions->functions.front()->writtenParams, c.written);
  }

  MyScriptCompiler compiler;
  ASSERT_TRUE(compiler.compile("$x = 1; f(2, $x, 'text', $x + 1); $x->m($x, 3);"));
  ScriptProgram program = compiler.takeProgram();
  std::vector<uint16_t> constants;
  for (const auto& ins : program.main->code)
    if (ins->kind == INS_CALL && ins->call.builtinOp == 0) constants.push_back(ins->call.constantOperands);
  EXPECT_EQ(constants, (std::vector<uint16_t>{0b0101, 0b10}));
}

// Control layouts run as the nested ranges would: a malformed range falls through to the
// next instruction, a target outside the code ends the function, a jump to itself, an
// unpatched break and an unknown kind do nothing.
TEST_F(Interpreter, ControlLayouts) {
  struct Case {
    const char* what;
    std::function<void(Builder&)> build;
    const char* printed;
  };
  const Case cases[] = {
      {"if with a missing start falls into its block",
       [](Builder& b) {
         const int32_t yes = b.constant(1), a = b.text("a");
         b.control(INS_IF).ifs = {yes, -1, 2};
         b.print(a);
         b.print(a);
       },
       "a a "},
      {"false if whose end lies past the code ends the function",
       [](Builder& b) {
         const int32_t no = b.constant(0), a = b.text("a");
         b.control(INS_IF).ifs = {no, 1, 99};
         b.print(a);
       },
       ""},
      {"if else with a reversed else range falls through",
       [](Builder& b) {
         const int32_t no = b.constant(0), a = b.text("a"), e = b.text("e");
         b.control(INS_IFELSE).ifElse = {no, 1, 2, 3, 2};
         b.print(a);
         b.print(e);
       },
       "a e "},
      {"empty then range continues at its end",
       [](Builder& b) {
         const int32_t yes = b.constant(1), a = b.text("a"), c = b.text("c");
         b.control(INS_IF).ifs = {yes, 2, 2};
         b.print(a);
         b.print(c);
       },
       "c "},
      {"the unused loop kind loops like while",
       [](Builder& b) {
         const int32_t i = b.var("$i"), zero = b.constant(0), three = b.constant(3),
                       t = b.temp();
         b.call("Util::=", {zero, i});                // 0
         b.call("Util::<", {i, three}, t);            // 1
         b.control(INS_KIND10).loop = {t, 1, 3, 6};   // 2
         b.print(i);                                  // 3
         b.call("Util::++", {i});                     // 4
         b.control(INS_JUMP).jump = {1};              // 5
       },
       "0 1 2 "},
      {"jump to itself, unpatched break and unknown kind do nothing",
       [](Builder& b) {
         const int32_t a = b.text("a");
         b.control(INS_JUMP).jump = {0};
         b.control(INS_BREAK).jump = {-1};
         b.control(77);
         b.print(a);
       },
       "a "},
      {"do while loops back while true",
       [](Builder& b) {
         const int32_t i = b.var("$i"), zero = b.constant(0), two = b.constant(2),
                       t = b.temp();
         b.call("Util::=", {zero, i});                     // 0
         b.call("Util::++", {i});                          // 1
         b.print(i);                                       // 2
         b.call("Util::<", {i, two}, t);                   // 3
         b.control(INS_DOWHILE).doWhile = {1, 3, t, 5};    // 4
       },
       "1 2 "},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Builder b;
    c.build(b);
    EXPECT_EQ(runBuilt(b), c.printed);
  }
}

// The steps the loop runs: an operator call bound to the runtime's own operator gets its
// operator's step, a comparison that the next branch tests becomes one step with that
// branch's targets, targets outside the code become the end step, and only targets at or
// before their step are marked to pass a boundary check; an element reference whose slots are
// all bound is a step of its own.
TEST_F(Interpreter, StepsOfAFunction) {
  Builder b;
  const int32_t i = b.var("$i"), zero = b.constant(0), three = b.constant(3), t = b.temp(),
                u = b.temp(), a = b.text("a");
  b.call("Util::=", {zero, i});                // 0
  b.call("Util::<", {i, three}, t);            // 1
  b.control(INS_WHILE).loop = {t, 1, 3, 6};    // 2
  b.call("Util::add", {i, three}, u);          // 3
  b.call("Util::=", {u, i});                   // 4
  b.control(INS_JUMP).jump = {1};              // 5
  b.call("Util::<", {i, three}, t);            // 6: its result is printed, not tested
  b.print(t);                                  // 7
  b.control(INS_IF).ifs = {t, 9, 99};          // 8
  b.control(INS_RETURN).ret = {a};             // 9
  b.call("getPtr", {three}, u, i);             // 10: `$i[3]`
  b.call("getPtr", {three}, u, 99);            // 11: its object slot is not bound
  linkFunction(b.f);
  std::vector<Step> steps;
  lowerFunction(b.f, steps);
  ASSERT_EQ(steps.size(), 13u);
  const char* kinds[] = {"ASSIGN", "BRANCH_LESS", "BRANCH", "ADD",     "ASSIGN", "JUMP", "LESS",
                         "CALL",   "BRANCH",      "RETURN", "ELEMENT", "CALL",   "END"};
  for (std::size_t k = 0; k < steps.size(); ++k) {
    SCOPED_TRACE(k);
    EXPECT_STREQ(stepName(steps[k].kind), kinds[k]);
  }
  // The fused comparison branches as the while after it: into the body or past the loop.
  EXPECT_EQ(steps[1].result, t);
  EXPECT_EQ(steps[1].to, 3);
  EXPECT_EQ(steps[1].other, 6);
  EXPECT_FALSE(steps[1].toBack || steps[1].otherBack);
  EXPECT_EQ(steps[5].to, 1);
  EXPECT_TRUE(steps[5].toBack);
  EXPECT_EQ(steps[8].to, 9);
  EXPECT_EQ(steps[8].other, 12);  // 99 lies outside the code: the end
  // The element reference names its object, its key and its result.
  EXPECT_EQ(steps[10].a, i);
  EXPECT_EQ(steps[10].b, three);
  EXPECT_EQ(steps[10].result, u);
  EXPECT_STREQ(stepName(STEP_KIND_COUNT), "?");
}

// A fused comparison whose temporary only its branch tests branches without writing it; one
// whose temporary is read elsewhere, or whose branch a jump also reaches, writes it.
TEST_F(Interpreter, FusedComparisonsWriteTheirResultOnlyWhenItIsRead) {
  Builder b;
  const int32_t i = b.var("$i"), two = b.constant(2), t = b.temp(), u = b.temp(),
                v = b.temp();
  b.call("Util::<", {i, two}, t);              // 0: only the if tests t
  b.control(INS_IF).ifs = {t, 2, 2};           // 1
  b.call("Util::<", {i, two}, u);              // 2: u is printed too
  b.control(INS_IF).ifs = {u, 4, 4};           // 3
  b.print(u);                                  // 4
  b.call("Util::<", {i, two}, v);              // 5: a jump reaches the if
  b.control(INS_IF).ifs = {v, 7, 7};           // 6
  b.control(INS_JUMP).jump = {6};              // 7
  linkFunction(b.f);
  std::vector<Step> steps;
  lowerFunction(b.f, steps);
  ASSERT_EQ(steps.size(), 9u);
  EXPECT_STREQ(stepName(steps[0].kind), "BRANCH_LESS");
  EXPECT_EQ(steps[0].result, -1);
  EXPECT_STREQ(stepName(steps[2].kind), "BRANCH_LESS");
  EXPECT_EQ(steps[2].result, u);
  EXPECT_STREQ(stepName(steps[5].kind), "BRANCH_LESS");
  EXPECT_EQ(steps[5].result, v);
}

// Temporaries that operators write share a cell when their lives do not meet: never the
// operands and result of one instruction, never two temporaries of which one is still to be
// read on some path (a loop's next pass included) while the other is written, never a call's
// result (which may hold an object until the frame ends). Each row gives, per temporary, the
// instructions over which it holds a value still to be read (from its write to its last read
// on any path, over the whole loop when a later pass reads it); the test asserts that no two
// temporaries whose lives meet share a cell, that a call's result keeps a cell of its own,
// and that sharing happens at all where it can, not which cell the allocator picks.
TEST_F(Interpreter, TemporariesShareCellsWhenTheirSpansDoNotMeet) {
  struct Life {
    int first, last;  // instruction positions, both inside the life
  };
  struct Case {
    const char* what;
    std::function<void(Builder&, std::vector<int32_t>&)> build;  // the temporaries, in order
    std::vector<Life> lives;       // per temporary
    std::vector<int> keepOwn;      // temporaries (by order) that no other may share
    int leastSharing;              // at least this many temporaries take another's cell
  };
  const Case cases[] = {
      {"a recursive function's operators share; its call results keep their own",
       [](Builder& b, std::vector<int32_t>& t) {
         const int32_t n = b.var("$n"), two = b.constant(2), one = b.constant(1);
         for (int k = 0; k < 6; ++k) t.push_back(b.temp());
         b.call("Util::<", {n, two}, t[0]);          // 0
         b.control(INS_IF).ifs = {t[0], 2, 3};       // 1
         b.control(INS_RETURN).ret = {n};            // 2
         b.call("Util::sub", {n, one}, t[1]);        // 3
         b.call("Util::fib", {t[1]}, t[2]);          // 4
         b.call("Util::sub", {n, two}, t[3]);        // 5
         b.call("Util::fib", {t[3]}, t[4]);          // 6
         b.call("Util::add", {t[2], t[4]}, t[5]);    // 7
         b.control(INS_RETURN).ret = {t[5]};         // 8
       },
       {{0, 1}, {3, 4}, {4, 7}, {5, 6}, {6, 7}, {7, 8}}, {2, 4}, 2},
      {"an instruction's operand and result keep apart",
       [](Builder& b, std::vector<int32_t>& t) {
         const int32_t one = b.constant(1);
         for (int k = 0; k < 2; ++k) t.push_back(b.temp());
         b.call("Util::add", {one, one}, t[0]);      // 0
         b.call("Util::mul", {t[0], t[0]}, t[1]);    // 1
         b.print(t[1]);                              // 2
       },
       {{0, 1}, {1, 2}}, {}, 0},
      {"a loop's condition, its body's temporary, and one after the loop",
       [](Builder& b, std::vector<int32_t>& t) {
         const int32_t i = b.var("$i"), three = b.constant(3), one = b.constant(1);
         for (int k = 0; k < 3; ++k) t.push_back(b.temp());
         b.call("Util::<", {i, three}, t[0]);        // 0
         b.control(INS_WHILE).loop = {t[0], 0, 2, 5};// 1
         b.call("Util::add", {i, one}, t[1]);        // 2
         b.call("Util::=", {t[1], i});               // 3
         b.control(INS_JUMP).jump = {0};             // 4
         b.call("Util::mul", {i, three}, t[2]);      // 5
         b.print(t[2]);                              // 6
       },
       {{0, 1}, {2, 3}, {5, 6}}, {}, 1},
      {"one written before a loop and read in it lives over the whole loop",
       [](Builder& b, std::vector<int32_t>& t) {
         const int32_t i = b.var("$i"), three = b.constant(3), one = b.constant(1);
         for (int k = 0; k < 5; ++k) t.push_back(b.temp());
         b.call("Util::add", {one, one}, t[0]);      // 0: read on every pass
         b.call("Util::<", {i, three}, t[1]);        // 1
         b.control(INS_WHILE).loop = {t[1], 1, 3, 8};// 2
         b.call("Util::add", {i, t[0]}, t[2]);       // 3: t[0]'s last mention
         b.call("Util::=", {t[2], i});               // 4
         b.call("Util::mul", {i, three}, t[3]);      // 5: after it, still in the loop
         b.print(t[3]);                              // 6
         b.control(INS_JUMP).jump = {1};             // 7
         b.call("Util::mul", {i, three}, t[4]);      // 8: after the loop
         b.print(t[4]);                              // 9
       },
       {{0, 7}, {1, 2}, {3, 4}, {5, 6}, {8, 9}}, {}, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Builder b;
    std::vector<int32_t> temps;
    c.build(b, temps);
    ASSERT_EQ(c.lives.size(), temps.size());
    linkFunction(b.f);
    std::vector<bool> temporary(static_cast<std::size_t>(b.f.slotCount()), false);
    for (int32_t t : temps) temporary[static_cast<std::size_t>(t)] = true;
    const std::vector<int32_t> cells = sharedCells(b.f, temporary);
    const auto cellOf = [&](std::size_t k) { return cells[static_cast<std::size_t>(temps[k])]; };
    int sharing = 0;
    for (std::size_t k = 0; k < temps.size(); ++k) {
      if (cellOf(k) != temps[k]) ++sharing;
      for (std::size_t j = 0; j < k; ++j) {
        if (cellOf(j) != cellOf(k)) continue;
        const bool meet = c.lives[j].first <= c.lives[k].last &&
                          c.lives[k].first <= c.lives[j].last;
        EXPECT_FALSE(meet) << "temporaries " << j << " and " << k << " share a cell";
      }
    }
    for (int own : c.keepOwn) {
      const auto k = static_cast<std::size_t>(own);
      EXPECT_EQ(cellOf(k), temps[k]) << "temporary " << own << " left its cell";
      for (std::size_t j = 0; j < temps.size(); ++j)
        if (j != k) {
          EXPECT_NE(cellOf(j), temps[k]) << "temporary " << j << " took " << own << "'s";
        }
    }
    EXPECT_GE(sharing, c.leastSharing);
  }
}

// Operator steps give what the runtime's handlers give: wrapped ints, reals, texts and
// none through the handler, a comparison whose result a branch tests keeping the result
// written, a jump straight to a branch whose comparison lies before it, and none from an
// operator the handler refuses.
TEST_F(Interpreter, OperatorStepsAnswerAsTheHandlers) {
  Builder b;
  const int32_t i = b.var("$i"), big = b.constant(2147483647), one = b.constant(1),
                t = b.temp(), u = b.temp(), s = b.var("$s"), x = b.text("x"),
                y = b.text("y"), half = b.temp();
  b.f.addValue(YUB_X(0.5));
  const int32_t real = b.f.slotCount() - 1;
  b.call("Util::=", {big, i});                 // 0
  b.call("Util::add", {i, one}, t);            // 1: wraps
  b.print(t);                                  // 2
  b.call("Util::mul", {real, one}, half);      // 3
  b.print(half);                               // 4
  b.call("Util::add", {x, y}, u);              // 5: texts join through the handler
  b.call("Util::=", {u, s});                   // 6
  b.print(s);                                  // 7
  b.call("Util::<", {one, big}, t);            // 8: one step with the if after it
  b.control(INS_IF).ifs = {t, 10, 11};         // 9
  b.print(x);                                  // 10
  b.print(t);                                  // 11: written by the fused comparison
  b.control(INS_JUMP).jump = {14};             // 12
  b.print(y);                                  // 13 (skipped)
  b.control(INS_IF).ifs = {t, 15, 16};         // 14: reached by the jump, tests t as written
  b.print(one);                                // 15
  b.call("Util::<", {x, y}, t);                // 16: texts go to the handler, which refuses
  b.print(t);                                  // 17: a refused operator gives none
  EXPECT_EQ(runBuilt(b), "-2147483648 0.5000 xy x 1 1  ");
}

// Operand slots that yield no value reach the handler as none values the frame owns, never
// as null pointers; a result slot of -1 gives the call no result.
TEST_F(Interpreter, OperandsWithoutValue) {
  Builder b;
  const int32_t t = b.temp(), x = b.var("$x"), five = b.constant(5);
  b.call("Util::=", {five, -1});        // written into a frame-owned none value
  b.call("Util::isNone", {-1}, t);      // which is none again at the next use
  b.print(t);
  b.call("Util::=", {five, x});
  b.call("Util::=", {99, x});           // a slot beyond the function: none
  b.call("Util::isNone", {x}, t);
  b.print(t);
  b.call("Util::isNone", {x});          // no result wanted
  EXPECT_EQ(runBuilt(b), "1 1 ");
}

// Between two runs the main function gains a missing instruction and one naming a slot
// beyond it: the second run works the frame's binding out again and checks the new code,
// instead of reading slots the way the first run's checked code allowed.
TEST_F(Interpreter, CodeChangedBetweenRunsIsCheckedAgain) {
  Builder b;
  const int32_t t = b.temp(), five = b.constant(5);
  b.call("Util::isNone", {five}, t);
  b.print(t);
  linkProgram(b.program.main.get(), b.program.functions.get());
  tagFUNCINFO& main = b.f;
  auto* runner = new MyScriptRunner();
  runner->takeProgram(std::move(b.program));
  StdoutCapture out;
  EXPECT_EQ(call(runner, "run", nullptr), 1);
  main.code.push_back(nullptr);
  const int32_t beyond[] = {99};
  main.code.push_back(tagINSTRUCTION::makeCall(-1, "Util::isNone", beyond, t));
  const int32_t printed[] = {t};
  main.code.push_back(tagINSTRUCTION::makeCall(-1, "Util::print", printed, -1));
  EXPECT_EQ(call(runner, "run", nullptr), 1);
  EXPECT_EQ(out.text(), "0 0 1 ");
  destroy(runner);
}

TEST_F(Interpreter, ReturnOfASlotOutsideTheFunctionGivesNone) {
  Builder b;
  b.control(INS_RETURN).ret = {42};
  YUB_X result(3);
  EXPECT_EQ(runBuilt(b, &result), "");
  EXPECT_TRUE(result.isNone());
}

// Frames are left in the reverse order they were entered: leaving an outer frame while an
// inner one is still entered stops a checked build at once (the thread's frame list would
// otherwise point at a frame that is gone).
TEST_F(Interpreter, FramesLeftOutOfOrderStopACheckedBuild) {
#ifdef NDEBUG
  GTEST_SKIP() << "asserts are off in this build";
#else
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  auto* runner = new MyScriptRunner();
  tagFUNCINFO outerFunction, innerFunction;
  auto outer = std::make_unique<ScriptFrame>(*runner, &outerFunction, "outer");
  auto inner = std::make_unique<ScriptFrame>(*runner, &innerFunction, "inner", outer.get());
  ASSERT_TRUE(outer->ok() && inner->ok());
  EXPECT_DEATH(outer.reset(), "top == this");
  inner.reset();
  outer.reset();
  destroy(runner);
#endif
}

}  // namespace
}  // namespace script::test
