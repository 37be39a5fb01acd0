// The grammar through recorded hook traces: which texts parse, which hook each construct
// reaches with which operands, and when each reduction runs relative to scanning.
#include <gtest/gtest.h>

#include <string>

#include "recorder.h"

namespace script::test {
namespace {

TEST(Grammar, AcceptsAndRejects) {
  static const struct { const char* text; bool ok; } cases[] = {
      // Rejected first.
      {"$a = $b = 1;", false},  // assignment is a statement, not a value
      {"if ($a) { } else if ($b) { }", false},
      {"{ $a = 1; }", false},   // no bare block
      {"if ($a) $b;", false},   // braces are required
      {"for (;;) { }", false},
      {"for ($i = 0; $i < 3; $i++) { }", false},
      {"$a = 1", false},
      {"f(1)[2];", false},
      {"$a.b(1);", false},
      {"$a = (1) ? 2 : 3;", false},  // "?" is no token
      {"@;", false},
      {"$a = 1 + ;", false},
      {"f(1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11);", false},
      {"f 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11;", false},
      {"function f($a, $b, $c, $d, $e, $f, $g, $h, $i, $j, $k) { }", false},
      {"function f(1) { }", false},
      {"function f() ;", false},
      {"class C;", false},
      {"do { } while ($a)", false},
      {"include;", false},
      {"x.y = 1;", false},
      {"f(x);", false},  // a name is a callee, never a value
      // Accepted.
      {"", true},
      {"// only a comment\n/* and another */ # and a third", true},
      {"$a = 1; $b = 'x'; $c = 1.5; $d = $a;", true},
      {"print 'a', 'b'; print;", true},
      {"$x->show; $x->show 1, 2; $x->show(1);", true},
      {"f(); f(1, 2, 3, 4, 5, 6, 7, 8, 9, 10); f 1, 2, 3, 4, 5, 6, 7, 8, 9, 10;", true},
      {"function f() { } function g($a) { return; } function h($a, $b, $c, $d, $e, $f, $g, "
       "$h, $i, $j) { return $a; }",
       true},
      {"class C { $a = 1; function m() { } }", true},
      {"function f() { function g() { } }", true},
      {"if ($a) { } else { if ($b) { } }", true},
      {"for ($i; $i < 3; $i) { }", true},
      {"do { continue; } while ($a); while (1) { break; }", true},
      {"static $a; extern $a.b; static $a[1];", true},
      {"$a++; ++$a; $a--; --$a; $a += 1; $a -= 1; $a *= 2; $a /= 2;", true},
      {"$a[1:2] = $b[:2] + $c[1:]; $a.b.c = $d[$e[1]];", true},
      {"include 'lib.yub'; include $f;", true},
      {"3!; not $a; $a not; -f(1); ($a);", true},
      {"Util::print 1; $$main->onCmd('x');", true},
      {"<LDL>x</LDL> $a = 1;", true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    Recorder r;
    testing::internal::CaptureStdout();  // "?" and "@" tests print invalid characters
    EXPECT_EQ(r.compile(c.text), c.ok) << r.joined();
    testing::internal::GetCapturedStdout();
  }
}

struct TraceCase {
  const char* text;
  const char* trace;
};

void expectTraces(const TraceCase* begin, const TraceCase* end, bool scanWork) {
  for (const TraceCase* c = begin; c != end; ++c) {
    SCOPED_TRACE(c->text);
    Recorder r;
    r.recordScanWork = scanWork;
    EXPECT_TRUE(r.compile(c->text));
    EXPECT_EQ(r.joined(), c->trace);
  }
}

TEST(Grammar, CommandOrCallAtStatementStart) {
  static const TraceCase cases[] = {
      {"f();", "f()"},
      {"f($x, $y);", "f($x,$y)"},
      {"f($x);", "cmd f($x)"},
      {"$o->m($x);", "$o->m cmd $o->m($x)"},
      {"f($x) + 1;", "1 ($x+1) cmd f(($x+1))"},
      {"f($x), 2;", "2 cmd f($x,2)"},
      {"f(1, 2) + 3;", "1 2 f(1,2) 3 (f(1,2)+3)"},
      {"f() + 1;", "f() 1 (f()+1)"},
      {"f(1) + 1;", "1 1 (1+1) cmd f((1+1))"},
      {"$r = f(1) + 1;", "1 f(1) 1 (f(1)+1) $r=(f(1)+1)"},
      {"$a = f($x);", "f($x) $a=f($x)"},
      {"g f($x);", "f($x) cmd g(f($x))"},
      {"f - 1;", "1 (-1) cmd f((-1))"},
      {"f !$x;", "(!$x) cmd f((!$x))"},
      {"print 'a', 'b';", "cmd print('a','b')"},
      {"print;", "cmd print()"},
      {"$x->show;", "$x->show cmd $x->show()"},
      {"$x->show 1, 2;", "$x->show 1 2 cmd $x->show(1,2)"},
      {"f 1, 2, 3, 4, 5, 6, 7, 8, 9, 10;", "1 2 3 4 5 6 7 8 9 10 cmd f(1,2,3,4,5,6,7,8,9,10)"},
  };
  expectTraces(std::begin(cases), std::end(cases), false);
}

TEST(Grammar, Precedence) {
  static const struct { const char* expr; const char* tree; } cases[] = {
      {"1 + 2 * 3", "(1+(2*3))"},
      {"1 - 2 - 3", "((1-2)-3)"},
      {"$a or $b and $c", "(($a or $b) and $c)"},
      {"$a == $b == $c", "(($a==$b)==$c)"},
      {"1 >= 2 != 3 <= 4", "(((1>=2)!=3)<=4)"},
      {"$a < $b + 1 and $c", "(($a<($b+1)) and $c)"},
      {"2 ** 3 ** 2", "((2**3)**2)"},
      {"2 * 3 ** 2", "((2*3)**2)"},
      {"$a % $b / $c", "(($a%$b)/$c)"},
      {"- 2 ** 2", "((-2)**2)"},
      {"- - 1", "(-(-1))"},
      {"not $a and $b", "((!$a) and $b)"},
      {"!$x!", "(!($x!))"},
      {"-$x!", "(-($x!))"},
      {"$x!!", "(($x!)!)"},
      {"$a + $b not", "($a+($b!))"},
      {"($a + $b) * $c", "(($a+$b)*$c)"},
      {"$a.b[1][2:3][:4][5:]->m(1)", "$a.b[1][2:3][:4][5:]->m(1)"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.expr);
    Recorder r;
    EXPECT_TRUE(r.compile(std::string("$r = ") + c.expr + ";"));
    EXPECT_EQ(r.last(), std::string("$r=") + c.tree);
  }
}

TEST(Grammar, StatementHooks) {
  static const TraceCase cases[] = {
      {"$a += 1; $a -= $b; $a *= 2; $a /= 2;", "1 $a+=1 $a-=$b 2 $a*=2 2 $a/=2"},
      {"$a++; ++$a; $a--; --$a;", "$a++ $a++ $a-- $a--"},
      {"static $s; extern $e.f;", "static $s $e.f extern $e.f"},
      {"return; return 1; continue; break;", "return 1 return(1) continue break"},
      {"include 'lib.yub';", "include('lib.yub')"},
      {"if ($a) { } else { }", "{ } { } ifelse($a)"},
      {"while ($a) { }", "WHILE { } while($a)"},
      {"do { } while ($a);", "DO { } WHILE dowhile($a)"},
      {"for ($i; $i < 3; $i) { }", "FOR ; 3 ($i<3) ; { } for($i;($i<3);$i)"},
      // The clause ends come before the next token: the data block after ";" follows them.
      {"for ($a; $b + 1; $c) { }", "FOR ; 1 ($b+1) ; { } for($a;($b+1);$c)"},
      {"for ($a; $b; <d>x</d> $c) { }", "FOR ; ; <d||x> { } for($a;$b;$c)"},
      {"class C { function m($a) { } }", "CLASS { FUNCTION { } function m($a) } class C"},
      {"function Ns::f($a, $b) { return $a; }", "FUNCTION { return($a) } function Ns::f($a,$b)"},
      {"function $o->m() { }", "FUNCTION $o->m { } function $o->m()"},
  };
  expectTraces(std::begin(cases), std::end(cases), true);
}

// Block marks, function records and data blocks are made when their token is scanned, so
// whether a rule is reduced before or after the next token is scanned decides where they land.
TEST(Grammar, ReductionTiming) {
  static const TraceCase cases[] = {
      // An if without else waits for the next token, which decides between the two rules.
      {"if ($a) { } while ($b) { }", "{ } WHILE if($a) { } while($b)"},
      {"if ($a) { } function f() { }", "{ } FUNCTION if($a) { } function f()"},
      {"if ($a) { } <d>x</d>", "{ } <d||x> if($a)"},
      {"if ($a) { if ($b) { } }", "{ { } } if($b) if($a)"},
      // Other statements are reduced at their last token.
      {"while ($a) { } <d>x</d>", "WHILE { } while($a) <d||x>"},
      {"function f() { } <d>x</d>", "FUNCTION { } function f() <d||x>"},
      {"class C { } function g() { }", "CLASS { } class C FUNCTION { } function g()"},
      {"$a = 1; <d>x</d>", "1 $a=1 <d||x>"},
      // Literals, calls, members and the factorial are reduced without look-ahead ...
      {"$r = 1 <d>x</d>;", "1 <d||x> $r=1"},
      {"$r = f($a) <d>x</d>;", "f($a) <d||x> $r=f($a)"},
      {"$r = $a.b <d>x</d>;", "$a.b <d||x> $r=$a.b"},
      {"$r = $a! <d>x</d>;", "($a!) <d||x> $r=($a!)"},
      // ... operators only once the following token has been scanned.
      {"$r = $a + $b <d>x</d>;", "<d||x> ($a+$b) $r=($a+$b)"},
      {"$r = -$a <d>x</d>;", "<d||x> (-$a) $r=(-$a)"},
  };
  expectTraces(std::begin(cases), std::end(cases), true);
}

TEST(Grammar, SyntaxErrorReportsOnceAndScanningGoesOn) {
  Recorder r;
  EXPECT_FALSE(r.compile("$a = 1 $b; { while function class <d>x</d> $c = 2; f(3); ) )"));
  // The scanner's work continues while tokens are discarded; no grammar hook runs again.
  EXPECT_EQ(r.joined(), "1 error:syntax error { WHILE FUNCTION CLASS <d||x>");

  Recorder atEnd;
  EXPECT_FALSE(atEnd.compile("$a = 1"));
  EXPECT_EQ(atEnd.joined(), "1 error:syntax error");
}

TEST(Grammar, StackGrowsWithNesting) {
  // Far deeper than a generated parser's default stack limit of 10000 entries.
  const std::size_t depth = 30000;
  const std::string text =
      "$r = " + std::string(depth, '(') + "1" + std::string(depth, ')') + ";";
  Recorder r;
  EXPECT_TRUE(r.compile(text));
  EXPECT_EQ(r.last(), "$r=1");
}

// An include compiles a second text from inside a reduction.
class IncludingRecorder : public Recorder {
public:
  void onInclude(int32_t) override {
    Recorder inner;
    const bool ok = inner.compile("$x = 1; if ($x) { }");
    trace.push_back("inc[" + inner.joined() + (ok ? "]" : "!]"));
  }
};

TEST(Grammar, ParseRunsInsideAReduction) {
  IncludingRecorder r;
  EXPECT_TRUE(r.compile("include 'a'; $y = 2;"));
  EXPECT_EQ(r.joined(), "inc[1 $x=1 { } if($x)] 2 $y=2");
}

}  // namespace
}  // namespace script::test
