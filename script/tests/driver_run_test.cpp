// The compile driver on the real runtime: page templates print their text byte for byte,
// included files run as part of the program (cycles cut), and the compile binds calls.
#include <gtest/gtest.h>

#include "run_host.h"
#include "yubtest/temp_folder.h"

namespace script::test {
namespace {

class Driver : public RunHost {
public:
  // Compiles the template and runs it once in a runner of its own; returns what it printed.
  std::string runTemplate(std::string_view text) {
    MyScriptCompiler compiler;
    EXPECT_TRUE(compiler.compileYubx(text));
    auto* runner = new MyScriptRunner();
    runner->takeProgram(compiler.takeProgram());
    StdoutCapture out;
    EXPECT_EQ(call(runner, "run", nullptr), 1);
    std::string printed = out.text();
    destroy(runner);
    return printed;
  }

  // Loads the file into a runner and runs it; returns what it printed.
  std::string runFile(const std::string& path) {
    auto* runner = new MyScriptRunner();
    YUB_X name(path), loaded;
    StdoutCapture out;
    EXPECT_EQ(call(runner, "loadScriptFile", &loaded, {&name}), 1);
    EXPECT_EQ(intOf(loaded), 1);
    call(runner, "run", nullptr);
    std::string printed = out.text();
    destroy(runner);
    return printed;
  }
};

TEST_F(Driver, TemplatesPrintTheirTextExactly) {
  static const struct {
    const char* what;
    const char* text;
    const char* printed;
  } cases[] = {
      {"apostrophes, quotes, backslashes and line ends",
       "<% setSep ''; %>it's \"quoted\" \\n C:\\dir\\ 'x'\r\n", "it's \"quoted\" \\n C:\\dir\\ 'x'\r\n"},
      // The second byte of this character is 0x5C, the code of the backslash.
      {"double-byte characters", "<% setSep ''; %>\xd5\x5c'\xd5\x5c", "\xd5\x5c'\xd5\x5c"},
      // Each literal run is one print: its text, then the separator, as before.
      {"one print per literal run", "<% setSep ' '; %>a'b<% $x = 1; %>c", "a'b c "},
      {"runs inside code", "<% setSep ''; $i = 1; while ($i <= 2) { %>row '<% print $i; %>'\n"
                           "<% $i++; } %>",
       "row '1'\nrow '2'\n"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(runTemplate(c.text), c.printed);
  }
}

TEST_F(Driver, IncludedFilesRunOnceEach) {
  yubtest::ProgramTempFolder files;  // the program folder at bin/
  // A cycle, a template included from a script, and an include nested in a function body.
  files.write("bin/a.yub",
              "printLine 'a'; include 'b.yub'; function f() { include 'c.yubx'; } "
              "printLine twice(4);");
  files.write("bin/b.yub", "printLine 'b'; include 'a.yub'; function twice($x) { return $x * 2; }");
  files.write("bin/c.yubx", "<% setSep ''; %>it's c\n<% setSep ' '; %>");
  EXPECT_EQ(runFile("a.yub"), "a\nb\nit's c\n8\n");
}

TEST_F(Driver, CompileBindsCalls) {
  MyScriptCompiler compiler;
  ASSERT_TRUE(compiler.compile("$x = 1 + 2; noSuchName(1);"));
  const auto& code = compiler.mainFunction()->code;
  EXPECT_NE(code[0]->call.directHandler, nullptr);  // Util::add
  EXPECT_NE(code[0]->call.directEntry, nullptr);
  EXPECT_EQ(code[2]->call.directHandler, nullptr);  // looked up by name when run
}

}  // namespace
}  // namespace script::test
