// Code generation for expressions, assignments, references, callee constants, calls and
// commands: the main function's listing for each text.
#include "codegen_fixture.h"

namespace script::test {
namespace {

TEST_F(Codegen, ExpressionsAndAssignments) {
  expectListings({
      {"$x = 1 + 2 * 3;",
       lines({"0: Util::mul(2, 3) -> t1", "1: Util::add(1, t1) -> t2", "2: Util::=(t2, $x)"})},
      // "=" takes the value first, the compound forms the target first.
      {"$a = $b; $a += $b; $a -= 1; $a *= 2; $a /= 3;",
       lines({"0: Util::=($b, $a)", "1: Util::+=($a, $b)", "2: Util::-=($a, 1)",
              "3: Util::*=($a, 2)", "4: Util::/=($a, 3)"})},
      {"$i++; ++$i; $i--; --$i;",
       lines({"0: Util::++($i)", "1: Util::++($i)", "2: Util::--($i)", "3: Util::--($i)"})},
      {"$x = -5;", lines({"0: Util::negative(5) -> t1", "1: Util::=(t1, $x)"})},
      {"$x = -3!;",
       lines({"0: Util::F(3) -> t1", "1: Util::negative(t1) -> t2", "2: Util::=(t2, $x)"})},
      {"$x = not $a; $y = !$b;",
       lines({"0: Util::not($a) -> t1", "1: Util::=(t1, $x)", "2: Util::not($b) -> t2",
              "3: Util::=(t2, $y)"})},
      // No short circuit: the call runs before "or", whatever $a holds.
      {"$r = $a || f($b);",
       lines({"0: Util::f($b) -> t1", "1: Util::or($a, t1) -> t2", "2: Util::=(t2, $r)"})},
      {"$x == $y;", lines({"0: Util::==($x, $y) -> t1"})},
      {"$r = 1.5; $s = 'x';", lines({"0: Util::=(1.5, $r)", "1: Util::=('x', $s)"})},
      {"<LDL a>x</LDL> $a = 1;", lines({"0: datablock <LDL|a|x>", "1: Util::=(1, $a)"})},
  });
}

TEST_F(Codegen, EveryOperatorNamesItsUtility) {
  static const struct { const char* op; const char* name; } cases[] = {
      {"+", "Util::add"}, {"-", "Util::sub"},  {"*", "Util::mul"},  {"/", "Util::div"},
      {"%", "Util::mod"}, {"**", "Util::pow"}, {"&&", "Util::and"}, {"and", "Util::and"},
      {"||", "Util::or"}, {"or", "Util::or"},  {"==", "Util::=="},  {"!=", "Util::!="},
      {"<>", "Util::!="}, {">", "Util::>"},    {"<", "Util::<"},    {">=", "Util::>="},
      {"<=", "Util::<="},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.op);
    EXPECT_EQ(listing(std::string("$r = $a ") + c.op + " $b;"),
              lines({(std::string("0: ") + c.name + "($a, $b) -> t1").c_str(),
                     "1: Util::=(t1, $r)"}));
  }
}

TEST_F(Codegen, EveryLiteralAndOperatorGetsItsOwnSlot) {
  MyScriptCompiler c;
  ASSERT_TRUE(c.compile("$x = 1 + 1; $y = 1 + 1; $x = $y;"));
  const tagFUNCINFO& f = *c.mainFunction();
  // $x 1 1 t1 $y 1 1 t2: nothing is shared or folded.
  EXPECT_EQ(f.slotCount(), 8);
  EXPECT_EQ(f.findVariable("$x"), 0);
  EXPECT_EQ(f.findVariable("$y"), 4);
  EXPECT_EQ(f.slot(0)->storage, VAR_EXTERN);
  for (int32_t i : {1, 2, 5, 6}) EXPECT_EQ(slotText(f, i), "1") << i;
  EXPECT_EQ(slotText(f, 3), "t1");
  EXPECT_EQ(slotText(f, 7), "t2");
  for (int32_t i : {1, 2, 3, 5, 6, 7}) EXPECT_EQ(f.slot(i)->storage, VAR_STATIC) << i;
}

TEST_F(Codegen, StorageOfVariables) {
  MyScriptCompiler c;
  ASSERT_TRUE(c.compile("$t = 1; static $s; extern $e.m; "
                        "function f() { $l = 1; extern $x; static $s; $s = $t; }"));
  const tagFUNCINFO& main = *c.mainFunction();
  const tagFUNCINFO& f = *c.functionTable()->find("Util::f");
  static const struct { const tagFUNCINFO* function; const char* name; uint8_t storage; } cases[] = {
      {&main, "$t", VAR_EXTERN}, {&main, "$s", VAR_STATIC}, {&main, "$e", VAR_EXTERN},
      {&f, "$l", VAR_LOCAL},     {&f, "$x", VAR_EXTERN},    {&f, "$s", VAR_STATIC},
      {&f, "$t", VAR_LOCAL},  // a top-level name inside a function is a local of its own
  };
  for (const auto& k : cases) {
    SCOPED_TRACE(k.name);
    const tagVALUEINFO* v = k.function->findSlot(k.name);
    ASSERT_NE(v, nullptr);
    EXPECT_EQ(v->kind, SLOT_VALUE);
    EXPECT_EQ(v->storage, k.storage);
  }
}

TEST_F(Codegen, References) {
  expectListings({
      // The member name travels as the name entry's own text.
      {"$a.b = 1;", lines({"0: $a->getPtr(b) -> t1", "1: Util::=(1, t1)"})},
      {"$v[1] += 2;", lines({"0: $v->getPtr(1) -> t1", "1: Util::+=(t1, 2)"})},
      {"$c = $a[1][2];",
       lines({"0: $a->getPtr(1) -> t1", "1: t1->getPtr(2) -> t2", "2: Util::=(t2, $c)"})},
      {"$x = $a[1:3]; $y = $a[:3]; $z = $a[1:];",
       lines({"0: Util::getSubset($a, 1, 3) -> t1", "1: Util::=(t1, $x)",
              "2: Util::getLeft($a, 3) -> t2", "3: Util::=(t2, $y)",
              "4: Util::getRightFrom($a, 1) -> t3", "5: Util::=(t3, $z)"})},
      {"$a[$i + 1].n = $b;",
       lines({"0: Util::add($i, 1) -> t1", "1: $a->getPtr(t1) -> t2", "2: t2->getPtr(n) -> t3",
              "3: Util::=($b, t3)"})},
  });
  MyScriptCompiler c;
  ASSERT_TRUE(c.compile("$a.b = 1;"));
  const tagVALUEINFO* name = c.mainFunction()->findSlot("b");
  ASSERT_NE(name, nullptr);
  EXPECT_EQ(name->kind, SLOT_NAME);
  EXPECT_STREQ(name->value.getCStr(), "b");
}

TEST_F(Codegen, CallsAndCommands) {
  expectListings({
      // One parenthesised argument at the start of a statement is a command.
      {"print(\"a\");", lines({"0: Util::print('a')"})},
      {"print(\"a\", \"b\");", lines({"0: Util::print('a', 'b') -> t1"})},
      {"print \"a\", \"b\";", lines({"0: Util::print('a', 'b')"})},
      {"getExeDir(); getExeDir;", lines({"0: Util::getExeDir() -> t1", "1: Util::getExeDir()"})},
      {"$w = SCADA::newScadaObj();",
       lines({"0: SCADA::newScadaObj() -> t1", "1: Util::=(t1, $w)"})},
      {"runtimeInclude $p; $c = newClass('C', 1, 2);",
       lines({"0: Util::runtimeInclude($p)", "1: Util::newClass('C', 1, 2) -> t1",
              "2: Util::=(t1, $c)"})},
      {"f 1, 2, 3, 4, 5, 6, 7, 8, 9, 10;", lines({"0: Util::f(1, 2, 3, 4, 5, 6, 7, 8, 9, 10)"})},
      // Methods: the object slot and the name as written, never prefixed or split.
      {"$o->show 5; $o->show(5, 6);", lines({"0: $o->show(5)", "1: $o->show(5, 6) -> t1"})},
      {"$o->Util::trim(1);", lines({"0: $o->Util::trim(1)"})},
      {"$$I.sons->getSize();", lines({"0: $$I->getPtr(sons) -> t1", "1: t1->getSize() -> t2"})},
      {"$r = $$main->onCmd($t, 1);",
       lines({"0: $$main->onCmd($t, 1) -> t1", "1: Util::=(t1, $r)"})},
  });
}

// A member access stores the member's text in the name entry it shares with a callee of the
// same identifier; a name entry still resolves as a name.
TEST_F(Codegen, NameSlotResolvesAsNameAfterMemberUse) {
  expectListings({
      {"$o.abs = 1; $x = abs(-1); abs 2;",
       lines({"0: $o->getPtr(abs) -> t1", "1: Util::=(1, t1)", "2: Util::negative(1) -> t2",
              "3: Util::abs(t2) -> t3", "4: Util::=(t3, $x)", "5: Util::abs(2)"})},
      {"$o.x = 1; $o->x(2); $p.Ns::f = 1; Ns::f 3;",
       lines({"0: $o->getPtr(x) -> t1", "1: Util::=(1, t1)", "2: $o->x(2)",
              "3: $p->getPtr(Ns::f) -> t2", "4: Util::=(1, t2)", "5: Ns::f(3)"})},
  });
}

TEST_F(Codegen, CalleeConstantHoldsObjectAndNameSlots) {
  {
    MyScriptCompiler c;
    ASSERT_TRUE(c.compile("$o->show 5; $o->show(5, 6);"));
    const tagFUNCINFO& f = *c.mainFunction();
    EXPECT_EQ(runtime.made, 2);
    int constants = 0;
    for (int32_t i = 0; i < f.slotCount(); ++i) {
      YUB_IEntry* container = f.slot(i)->value.getObject();
      if (!container) continue;
      ++constants;
      EXPECT_EQ(runtime.counts[container], 1);  // held by the slot alone
      YUB_X size, first, second, zero(int32_t{0}), one(int32_t{1});
      objmodel::sendCall(container, "getSize", &size);
      objmodel::sendCall(container, "get", &first, {&zero});
      objmodel::sendCall(container, "get", &second, {&one});
      int32_t n = 0, object = -1, name = -1;
      EXPECT_TRUE(size.getInt(n) && n == 2);
      EXPECT_TRUE(first.getInt(object) && second.getInt(name));
      EXPECT_EQ(object, f.findVariable("$o"));
      EXPECT_EQ(name, f.findVariable("show"));
    }
    EXPECT_EQ(constants, 2);
  }
  // The containers live as long as the program.
  EXPECT_EQ(runtime.deleted, 2);
  EXPECT_TRUE(runtime.counts.empty());
}

// Without a runtime no callee constant can be made, and every "->" call is dropped: a command
// leaves nothing, a call expression gives no value.
TEST(CodegenWithoutRuntime, ArrowCallsAreDropped) {
  MyScriptCompiler c;
  ASSERT_TRUE(c.compile("$o->show 5; $x = $o->m(1); print 1;"));
  EXPECT_EQ(dumpCode(*c.mainFunction()),
            lines({"0: Util::=(-, $x)", "1: Util::print(1)"}));
}

}  // namespace
}  // namespace script::test
