// Function and class definitions: the function and class tables, parameters, methods, and the
// definitions the compiler refuses.
#include "codegen_fixture.h"
#include "platform/debug.h"

namespace script::test {
namespace {

// "Util::f($a, $b)": the full name and the names of the parameter slots.
std::string signature(const tagFUNCINFO& f) {
  std::string s = f.name + "(";
  for (int32_t i = 0; i < f.paramCount; ++i) {
    const tagVALUEINFO* p = f.slot(f.params[i]);
    s += (i ? ", " : "") + (p ? p->name : std::string("?"));
    if (p && (p->kind != SLOT_VALUE || p->storage != VAR_LOCAL)) s += "!";  // not a local
  }
  return s + ")";
}

std::string functionList(const MyScriptCompiler& c) {
  std::string s;
  for (const auto& f : c.functionTable()->functions) s += (s.empty() ? "" : " ") + signature(*f);
  return s;
}

std::string classList(const MyScriptCompiler& c) {
  std::string s;
  for (const auto& k : c.classTable()->classes) {
    s += (s.empty() ? "" : " ") + k->name + "[" + std::to_string(k->firstFunction) + ":";
    for (const auto& m : k->methods) s += " " + m;
    s += "]";
  }
  return s;
}

TEST_F(Codegen, FunctionAndClassTables) {
  static const struct { const char* text; const char* functions; const char* classes; } cases[] = {
      {"function f($a, $b) { } function Net::get($u) { return $u; }",
       "Util::f($a, $b) Net::get($u)", ""},
      // A method's first parameter is "$this", made when its body never names it.
      {"class Point { function Point($x, $y) { $this.x = $x; $this.y = $y; } "
       "function move($d) { return $d; } }",
       "Util::Point@Point($this, $x, $y) Util::move@Point($this, $d)",
       "Point[0: Util::Point Util::move]"},
      {"class A { function m() { } } class B { function m() { } function Ns::n() { } }",
       "Util::m@A($this) Util::m@B($this) Ns::n@B($this)", "A[0: Util::m] B[1: Util::m Ns::n]"},
      {"function f() { } class C { function g() { } }", "Util::f() Util::g@C($this)",
       "C[1: Util::g]"},
      // Ten declared parameters leave no room for "$this" in a method.
      {"class C { function a($a, $b, $c, $d, $e, $f, $g, $h, $i) { } "
       "function b($a, $b, $c, $d, $e, $f, $g, $h, $i, $j) { } }",
       "Util::a@C($this, $a, $b, $c, $d, $e, $f, $g, $h, $i)", "C[0: Util::a]"},
      {"function f($a, $b, $c, $d, $e, $f, $g, $h, $i, $j) { }",
       "Util::f($a, $b, $c, $d, $e, $f, $g, $h, $i, $j)", ""},
      // The first definition of a name stays.
      {"function f($a) { } function f($b, $c) { }", "Util::f($a)", ""},
      {"class C { function m($a) { } function m() { } }", "Util::m@C($this, $a)",
       "C[0: Util::m]"},
      // A class without methods inside a function body is no nested definition.
      {"function f() { class C { } }", "Util::f()", "C[0:]"},
  };
  for (const auto& k : cases) {
    SCOPED_TRACE(k.text);
    MyScriptCompiler c;
    ASSERT_TRUE(c.compile(k.text));
    EXPECT_EQ(functionList(c), k.functions);
    EXPECT_EQ(classList(c), k.classes);
  }
}

TEST_F(Codegen, MethodBodiesAndClassBodyStatements) {
  MyScriptCompiler c;
  ASSERT_TRUE(c.compile("class Point { $a = 1; function Point($x, $y) { $this.x = $x; } "
                        "$b = 2; function move($d) { $this->show($d); } }"));
  EXPECT_EQ(dumpCode(*c.functionTable()->find("Util::Point@Point")),
            lines({"0: $this->getPtr(x) -> t1", "1: Util::=($x, t1)"}));
  EXPECT_EQ(dumpCode(*c.functionTable()->find("Util::move@Point")),
            lines({"0: $this->show($d)"}));
  // Statements of the class body outside its methods run with the main program.
  EXPECT_EQ(dumpCode(*c.mainFunction()), lines({"0: Util::=(1, $a)", "1: Util::=(2, $b)"}));
  EXPECT_EQ(c.mainFunction()->findSlot("$a")->storage, VAR_EXTERN);
}

// Before, the second class's methods took over the first class's table entries.
TEST_F(Codegen, SecondClassOfTheSameName) {
  MyScriptCompiler c;
  ASSERT_TRUE(c.compile("class C { function m() { return 1; } } "
                        "class C { function m() { return 2; } function n() { } } "
                        "class D { function m() { return 3; } }"));
  EXPECT_EQ(functionList(c), "Util::m@C($this) Util::n@C($this) Util::m@D($this)");
  EXPECT_EQ(classList(c), "C[0: Util::m] D[2: Util::m]");
  const tagFUNCINFO* m = c.functionTable()->find("Util::m@C");
  ASSERT_NE(m, nullptr);
  EXPECT_EQ(m, c.functionTable()->functions[0].get());
  EXPECT_EQ(dumpCode(*m), lines({"0: return {1}"}));
  EXPECT_EQ(c.functionTable()->find("Util::m@"), nullptr);
}

// Before, a nested definition renamed and closed the outer record; now the compile fails with
// a message and the program stays whole.
TEST_F(Codegen, NestedDefinitionsFailTheCompile) {
  static const struct { const char* text; const char* message; const char* functions; } cases[] = {
      {"function f() { function g() { } $x = 1; }",
       "function defined inside a function at line 1, column 31", "Util::f()"},
      {"function f() { class C { function m() { } } }",
       "function defined inside a function at line 1, column 41", "Util::f()"},
      {"class A { class B { } function m() { } }",
       "class defined inside a class at line 1, column 21", "Util::m@A($this)"},
  };
  for (const auto& k : cases) {
    SCOPED_TRACE(k.text);
    platform::DebugCapture debug;
    testing::internal::CaptureStderr();
    MyScriptCompiler c;
    EXPECT_FALSE(c.compile(k.text));
    EXPECT_EQ(testing::internal::GetCapturedStderr(), std::string(k.message) + "\n");
    EXPECT_EQ(debug.text().substr(0, debug.text().find("ERROR Context: ")),
              std::string("ERROR: ") + k.message);
    EXPECT_EQ(functionList(c), k.functions);
    // The compiler compiles again from an empty program.
    EXPECT_TRUE(c.compile("function f() { }"));
    EXPECT_EQ(functionList(c), "Util::f()");
  }
}

TEST_F(Codegen, SyntaxErrorIsReportedOnce) {
  platform::DebugCapture debug;
  testing::internal::CaptureStderr();
  MyScriptCompiler c;
  EXPECT_FALSE(c.compile("$a = 1 $b; function f() { function g() { } }"));
  EXPECT_EQ(testing::internal::GetCapturedStderr(), "syntax error at line 1, column 8\n");
  EXPECT_EQ(debug.text(),
            "ERROR: syntax error at line 1, column 8ERROR Context: ; function f() { function g() { } }");
}

// The report says where the error was found: the token the parser refused, or the end of the
// text (after its last byte that is not blank); lines end at LF (a CR before it is part of
// no column), columns count bytes from 1; the file when the text came from one; a page
// template gives its line only.
TEST_F(Codegen, SyntaxErrorsSayWhere) {
  static const struct {
    const char* text;
    const char* file;
    bool pageTemplate;
    const char* where;
  } cases[] = {
      {")", "", false, " at line 1, column 1"},
      {"$a = 1;\n$b = ;", "", false, " at line 2, column 6"},
      {"$a = 1;\r\n\r\n  $b = ;\r\n", "", false, " at line 3, column 8"},
      {"$a = 1\n\n", "", false, " at line 1, column 7"},  // the end of the text
      {"$s = '\xb5\xc4' +;", "", false, " at line 1, column 12"},  // a GBK character is two
      // A file is named as this host names it, without the system's drive.
      {"printLn 1;\nprintLn 1 +;", "Z:/p/a.yub", false, " in /p/a.yub at line 2, column 12"},
      {"<p>\n</p><% $x = 1 +; %>", "Z:\\p\\b.yubx", true, " in /p/b.yubx at line 2"},
      {"printLn 1 +;", "parts/c.yub", false, " in parts/c.yub at line 1, column 12"},
  };
  for (const auto& k : cases) {
    SCOPED_TRACE(k.text);
    platform::DebugCapture debug;
    testing::internal::CaptureStderr();
    MyScriptCompiler c;
    c.setFilePath(k.file);
    EXPECT_FALSE(k.pageTemplate ? c.compileYubx(k.text) : c.compile(k.text));
    EXPECT_EQ(testing::internal::GetCapturedStderr(), std::string("syntax error") + k.where + "\n");
    EXPECT_EQ(debug.text().substr(0, debug.text().find("ERROR Context: ")),
              std::string("ERROR: syntax error") + k.where);
  }
}

TEST_F(Codegen, ProgramHandover) {
  MyScriptCompiler c;
  ASSERT_TRUE(c.compile("function f() { } class C { } $a = 1;"));
  ScriptProgram p = c.takeProgram();
  EXPECT_EQ(c.mainFunction(), nullptr);
  ASSERT_NE(p.main, nullptr);
  EXPECT_EQ(p.main->code.size(), 1u);
  EXPECT_NE(p.functions->find("Util::f"), nullptr);
  EXPECT_NE(p.classes->find("C"), nullptr);

  // An included text joins a program it is given, without a reset.
  MyScriptCompiler inner;
  inner.adoptProgram(std::move(p));
  inner.lexer().setSource("function g() { } $b = 2;");
  EXPECT_TRUE(inner.parse());
  p = inner.takeProgram();
  EXPECT_EQ(p.main->code.size(), 2u);
  EXPECT_EQ(p.functions->functions.size(), 2u);
}

}  // namespace
}  // namespace script::test
