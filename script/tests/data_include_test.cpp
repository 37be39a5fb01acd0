// Data blocks (filled by the data-store module when one is mounted, nothing without it),
// run-time include of scripts and page templates, and the container method "setProps", which
// runs script text through the engine module.
#include <gtest/gtest.h>

#include <string>

#include "engine_host.h"

namespace script::test {
namespace {

// Each test in this suite runs twice, once with the data-store module mounted and once without, so
// every expectation comes in a pair chosen by GetParam().
class DataBlocks : public EngineHost, public ::testing::WithParamInterface<bool> {
public:
  // The engine module is mounted in both runs; an ASSERT failing here ends the test before its
  // body runs.
  void SetUp() override {
    EngineHost::SetUp();
    ASSERT_TRUE(mount(YUB_SCRIPT_ENGINE_LIBRARY));
    if (GetParam()) {
      ASSERT_TRUE(mount(YUB_DATA_STORE_LIBRARY));
    }
  }
};

// Two elements with CRLF line ends: "$cfg" names a variable, while "plain" has no "$", so $plain
// is never created and isNone($plain) prints 1 in both runs.
const char kConfig[] =
    "<LDL>\r\n"
    "\r\n%\t$cfg\r\n"
    "(name)\tbox\r\n"
    "(size)\t3\r\n"
    "\r\n%\tplain\r\n"
    "(a)\t1\r\n"
    "</LDL>\r\n";

TEST_P(DataBlocks, FillVariablesThroughTheDataStore) {
  // True when the data store is mounted, which picks the withStore column of each case.
  const bool ds = GetParam();
  struct Case {
    const char* what;
    std::string script;
    const char* withStore;
    const char* withoutStore;
  } cases[] = {
      {"LDL makes a new $ object a variable", std::string(kConfig) +
           "printLn $cfg.name, $cfg.size, isNone($cfg), isNone($plain);",
       "box 3 0 1\n", "  0 1\n"},
      {"LDL fills an existing object in place",
       "$o = newObject(); $o.keep = 1; $same = $o;\n"
       "<LDL>\n%\t$o\n(added)\tnew\n</LDL>\nprintLn $o.keep, $o.added, $same.added;",
       "1 new new\n", "1  \n"},
      {"element names are case-sensitive", "<ldl>\n%\t$x\n(a)\t1\n</ldl>printLn isNone($x);",
       "1\n", "1\n"},
      {"LIST fills the variable it names",
       "$items = 5;\n<LIST $items>a\tb\r\n7\tc\r\n</LIST>\n"
       "printLn isNone($items), $items; if (!isNone($items)) { printLn $items[1][0] + 1; }",
       "0 [[a, b], [7, c]]\n8\n", "1 \n"},
      {"LISTEXT names the fields", "<LISTEXT $rows>name\tage\nann\t30\n</LISTEXT>"
       "printLn $rows[0].name, $rows[0].age;",
       "ann 30\n", " \n"},
      {"LIST without a name parses and drops", "<LIST >a\tb\n</LIST>printLn 'ok';", "ok\n",
       "ok\n"},
      {"a member or callee name is no variable",
       "<LIST getSize>a</LIST><LIST name>b</LIST>$o = newArray(); $o->push(1); $o.name = 'n'; "
       "printLn $o->getSize(), $o.name, $o;",
       "2 n [1, name: n]\n", "2 n [1, name: n]\n"},
      {"other element names are ignored", "<TABLE $t>a</TABLE>printLn isNone($t);", "1\n", "1\n"},
      {"inside a function the variable is local unless extern",
       "function f() { <LIST $l>x</LIST>\nreturn $l; }\n"
       "function g() { extern $l; <LIST $l>y</LIST>\n}\n"
       "$r = f(); printLn $r, isNone($l); g(); printLn $l;",
       "[[x]] 1\n[[y]]\n", " 1\n\n"},
      {"a parameter receives it through its reference",
       "function h($p) { <LIST $p>z</LIST>\n}\n$v = 1; h($v); printLn $v;", "[[z]]\n", "\n"},
  };
  // One capture is held over the whole loop, so debug output from every case is caught and none of
  // it is checked.
  platform::DebugCapture debug;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // compileText gives what the script printed; without a store the unfilled members print as
    // empty text, so "box 3 0 1" becomes "  0 1".
    EXPECT_EQ(compileText(c.script), ds ? c.withStore : c.withoutStore);
  }
}

// A name the script mentions nowhere else becomes a local of the running frame: it does not
// reach the host's variables. A top-level name the script uses does.
TEST_P(DataBlocks, ListVariablesReachTheHostOnlyWhenTheScriptUsesThem) {
  // The runner is released with destroy() at the end, not delete.
  auto* runner = new MyScriptRunner();
  YUB_X vars = newObject();
  // $hidden is named only inside its LIST block, while "$shown = $shown" uses $shown at top level,
  // which is what lets it reach vars.
  run(*runner, "<LIST $hidden>a</LIST><LIST $shown>b</LIST>$shown = $shown;", &vars);
  EXPECT_FALSE(hasMember(vars, "$hidden"));
  EXPECT_TRUE(hasMember(vars, "$shown"));
  // Only a filled LIST leaves an object in $shown, so isObject() follows the parameter.
  EXPECT_EQ(member(vars, "$shown").isObject(), GetParam());
  // The added local stays in the program; a second run works the same way.
  call(runner, "run", nullptr, {&vars});
  EXPECT_FALSE(hasMember(vars, "$hidden"));
  destroy(runner);
}

// A page's design section fills the page object the host shares as $$I.
TEST_P(DataBlocks, DesignSectionFillsTheSharedPageObject) {
  YUB_X vars = newObject(), page = newObject();
  // The page object is shared under "$$I" before the compile, so the design section can fill it.
  setMember(vars, "$$I", page);
  YUB_X text(
      "#begin design scada\r\n<LDL>\r\n\r\n%\t$$I\r\n[type]\tbrick_combination\r\n"
      "\r\n%\t$$I.sons\r\n[]\tok\r\n</LDL>\r\n#end design scada\r\n");
  // A return of 1 is expected whether or not the data store is mounted.
  ASSERT_EQ(send("SE::compile", nullptr, {&text, &vars}), 1);
  // The same object is still held afterwards: it is filled in place, not replaced.
  EXPECT_EQ(member(vars, "$$I").getObject(), page.getObject());
  if (GetParam()) {
    EXPECT_STREQ(member(page, "type").getCStr(), "brick_combination");
    EXPECT_TRUE(member(page, "sons").isObject());
  } else {
    EXPECT_FALSE(hasMember(page, "type"));
  }
}

INSTANTIATE_TEST_SUITE_P(, DataBlocks, ::testing::Bool(),
                         [](const auto& info) {
                           // Turns the bool parameter into readable suffixes for the two
                           // instantiations.
                           return info.param ? "WithDataStore" : "WithoutDataStore";
                         });

class RuntimeInclude : public EngineHost {
public:
  void SetUp() override {
    EngineHost::SetUp();
    ASSERT_TRUE(mount(YUB_SCRIPT_ENGINE_LIBRARY));
  }
  // A script line that includes the file of the temporary folder.
  std::string include(const std::string& name) {
    // The path is placed inside apostrophes to form a string literal for runtimeInclude.
    return "runtimeInclude('" + systemPath(name) + "');";
  }
};

TEST_F(RuntimeInclude, SharesTopLevelVariablesOnly) {
  write("count.yub", "$count = $count + 1; $fresh = 'new'; $local = 'inc';\n"
                     "function helper() { return 1; }");
  // The upper-case extension checks that templates are recognised in any case; setSep '' keeps
  // "[8]" joined, and the last section puts the separator back to a blank.
  write("page.YUBX", "<% setSep ''; $t = $count * 2; %>[<% print $t; %>]<% setSep ' '; %>");
  // Its compile fails, so $count = 100 never runs and the including script still prints 1.
  write("broken.yub", "$count = 100; $x = ;");
  // Each run includes itself again, so only the nesting limit ends the chain, at 16.
  write("self.yub", "$n = $n + 1; runtimeInclude('" + systemPath("self.yub") + "');");
  struct Case {
    const char* what;
    std::string script;
    const char* printed;
  } cases[] = {
      {"a script", "$count = 1; " + include("count.yub") +
           " printLn $count, $fresh, isNone(helper());",
       "2 new 1\n"},
      {"in a function body only top-level variables", "$count = 5; function f() { $local = 'f'; " +
           include("count.yub") + " return $local; } printLn f(), $count, $local;",
       "f 6 inc\n"},
      {"a page template, extension in any case",
       "$count = 4; " + include("page.YUBX") + " printLn; printLn $t;", "[8]\n8\n"},
      {"a missing file", "$count = 1; " + include("none.yub") + " printLn $count;", "1\n"},
      {"a text that does not compile", "$count = 1; " + include("broken.yub") + " printLn $count;",
       "1\n"},
      {"no or a non-string argument", "$a = 1; runtimeInclude(); runtimeInclude(3); printLn $a;",
       "1\n"},
      {"nesting stops at 16 levels", "$n = 0; " + include("self.yub") + " printLn $n; $n = 0; " +
           include("self.yub") + " printLn $n;",
       "16\n16\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    platform::DebugCapture debug;
    EXPECT_EQ(compileText(c.script), c.printed);
  }
}

TEST_F(RuntimeInclude, DepthLimitIsReportedOnce) {
  // The same self-including file as above, run once so the limit message can be checked.
  write("self.yub", "$n = $n + 1; runtimeInclude('" + systemPath("self.yub") + "');");
  platform::DebugCapture debug;
  EXPECT_EQ(compileText("$n = 0; " + include("self.yub") + " printLn $n;"), "16\n");
  // Exactly one message reaches the debug output, though every level past the limit sits on the
  // same path.
  EXPECT_EQ(debug.text(), "YUB Script Err-- run-time includes nested deeper than 16, not run: " +
                              systemPath("self.yub") + "\n");
}

// "setProps" joins its pieces into member assignments on "$$me" and runs them through
// "SE::compile"; the container stays counted, so its last value deletes it.
TEST_F(RuntimeInclude, SetPropsRunsScriptText) {
  YUB_X box = newObject();
  YUB_IEntry* object = box.getObject();
  struct Case {
    const char* text;
    int answer;
  } cases[] = {{"x=1; y = 'two' ;;", 1}, {"", 1}, {"w = ;", 1}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    YUB_X text(c.text);
    platform::DebugCapture debug;
    EXPECT_EQ(call(object, "setProps", nullptr, {&text}), c.answer);
  }
  YUB_X notText(1);
  // A value that is not a string is refused with 0.
  EXPECT_EQ(call(object, "setProps", nullptr, {&notText}), 0);
  EXPECT_EQ(intOf(member(box, "x")), 1);
  EXPECT_STREQ(member(box, "y").getCStr(), "two");
  EXPECT_FALSE(hasMember(box, "w"));
  // held keeps a second count on the object while box is cleared below.
  YUB_X held = box;  // a second holder: deleting through the first ends it, freeing nothing
  // The delete call answers 1 while held still refers to the object.
  EXPECT_EQ(call(object, "delete", nullptr), 1);
  box.clear();
  YUB_X size;
  // After the delete, getSize through held answers 0.
  EXPECT_EQ(call(held.getObject(), "getSize", &size), 0);
}

}  // namespace
}  // namespace script::test
