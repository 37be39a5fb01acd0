// The compile driver: page templates turned into script text, the include statement (path
// rule, nested compile, cycles, depth, failures) and the link pass that every compile runs.
#include <memory>
#include <random>
#include <thread>

#include "codegen_fixture.h"
#include "platform/debug.h"
#include "platform/long_work.h"
#include "platform/ospath.h"
#include "platform/script_watch.h"
#include "platform/thread_stop.h"
#include "script/link.h"
#include "script/templates.h"
#include "yubtest/temp_folder.h"

namespace script::test {
namespace {

TEST(Templates, Conversion) {
  static const struct {
    const char* what;
    std::string_view text;
    const char* script;  // null: the conversion fails
  } cases[] = {
      {"unclosed code", "x<%", nullptr},
      {"unclosed after a section", "<% a; %>x<% b;", nullptr},
      {"empty", "", ""},
      {"code then text", "<% $a = 1; %>x", " $a = 1; print 'x';"},
      {"no code", "a%>b", "print 'a%>b';"},
      {"sections joined without separators", "<%a;%><%b;%>", "a;b;"},
      {"text on both sides", "a<%b;%>c", "print 'a';b;print 'c';"},
      {"line breaks stay in the literal", "<%x;%>\r\n", "x;print '\r\n';"},
      {"double quotes need nothing", "say \"hi\"", "print 'say \"hi\"';"},
      {"an apostrophe travels in double quotes", "it's", "print 'it' + \"'s\";"},
      {"quotes of both kinds", "a'\"b", "print 'a' + \"'\" + '\"b';"},
      {"leading apostrophes", "''x", "print \"''x\";"},
      {"backslashes are doubled", "a\\n\\", "print 'a\\\\n\\\\';"},
      // A double-byte character whose second byte is 0x5C stays as it is.
      {"double-byte character", "\xd5\x5c!", "print '\xd5\x5c!';"},
      {"lead byte before an apostrophe ends its piece", "\xd5'", "print '\xd5' + \"'\";"},
      {"a zero byte ends the template", std::string_view("x\0<%", 4), "print 'x';"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    std::string script = "untouched";
    EXPECT_EQ(templateToScript(c.text, script), c.script != nullptr);
    EXPECT_EQ(script, c.script ? c.script : "untouched");
  }
}

// Whatever the bytes, the quoted form scans and decodes back to exactly them: the string
// constants of «print <quoted>;» joined in order are the text, and the command has one
// argument.
TEST_F(Codegen, QuotedTextDecodesToItself) {
  std::vector<std::string> texts = {"it's", "\"'\"'", "\\'\\\"\\", "a\\0b", "\xd5\\'", "\xd5",
                                    "'\xd5'\xd5\"", "\\n\\t", "\xff\xff'"};
  std::mt19937 random(14);
  for (int i = 0; i < 300; ++i) {
    std::string text(static_cast<std::size_t>(random() % 12 + 1), 'x');
    for (char& b : text) {
      static const char pick[] = {'\'', '"', '\\', 'a', '\n', '0', '\xd5', '\x5c', '\x80'};
      b = random() % 3 ? pick[random() % sizeof pick] : static_cast<char>(random() % 255 + 1);
    }
    texts.push_back(text);
  }
  for (const std::string& text : texts) {
    const std::string script = "print " + quoteScriptText(text) + ";";
    SCOPED_TRACE(script);
    MyScriptCompiler c;
    ASSERT_TRUE(c.compile(script));
    std::string joined;
    for (const auto& v : c.mainFunction()->values)
      if (v->name.empty() && v->value.isString()) joined += v->value.getCStr();
    EXPECT_EQ(joined, text);
    const auto& last = c.mainFunction()->code.back()->call;
    EXPECT_EQ(last.name, "Util::print");
    EXPECT_EQ(last.operandCount, 1);
  }
}

TEST_F(Codegen, CompileRunsTheLinkPass) {
  MyScriptCompiler c;
  ASSERT_TRUE(c.compile("$x = 1 + 2; util::NEWCLASS('C'); Util::runtimeinclude('f'); "
                        "function f($n) { return $n * f($n - 1); }"));
  const tagFUNCINFO& main = *c.mainFunction();
  EXPECT_EQ(main.code[2]->call.special, SPECIAL_NEWCLASS);
  EXPECT_EQ(main.code[3]->call.special, SPECIAL_INCLUDE);
  // The compiler marks its temporaries; literals and variables stay shared.
  const tagINSTRUCTION& add = *main.code[0];
  EXPECT_EQ(main.slot(add.call.resultSlot)->temporary, 1);
  EXPECT_EQ(main.slot(add.call.operands[0])->temporary, 0);
  const tagFUNCINFO& f = *c.functionTable()->functions[0];
  for (const auto& ins : f.code) {
    if (ins->kind == INS_CALL && ins->call.resultSlot >= 0) {
      EXPECT_EQ(f.slot(ins->call.resultSlot)->temporary, 1) << ins->call.name;
    }
  }

  // A compile that fails links nothing.
  platform::DebugCapture debug;
  EXPECT_FALSE(c.compile("Util::newClass('C'); $x = ;"));
  EXPECT_EQ(c.mainFunction()->code[0]->call.special, SPECIAL_NONE);
  EXPECT_EQ(debug.text(), "ERROR: syntax error at line 1, column 27ERROR Context: ");
}

TEST_F(Codegen, YubxCompile) {
  MyScriptCompiler c;
  EXPECT_TRUE(c.compileYubx("a<% $x = 1; %>it's"));
  EXPECT_EQ(dumpCode(*c.mainFunction()),
            lines({"0: Util::print('a')", "1: Util::=(1, $x)", "2: Util::add('it', ''s') -> t1",
                   "3: Util::print(t1)"}));
  // An unclosed section compiles nothing and says nothing; the program stays.
  platform::DebugCapture debug;
  EXPECT_FALSE(c.compileYubx("<% $y = 2; "));
  EXPECT_EQ(c.mainFunction()->code.size(), 4u);
  EXPECT_EQ(debug.text(), "");
  // The old conversion pasted the text into one literal: an apostrophe broke the page.
  EXPECT_TRUE(c.compileYubx("<% if (1) { %>don't<% } %>"));
}

// A long text is long native work: every platform::kChunkTokens tokens the scanner, and
// every as many instructions the link pass, serves a pending slow-script question (the asker
// the running script installed) and checks for a stop. Stop there fails the compile, quietly (the stop is reported where the run stops);
// Wait lets it go on to the end.
TEST(LongCompile, AsksBetweenChunksOfTokensAndAStopFailsTheCompile) {
  // Four tokens a statement ("$x", "=", "1", ";").
  const std::size_t statements = platform::kChunkTokens * 2;  // eight chunks: eight checks
  std::string text;
  for (std::size_t i = 0; i < statements; ++i) text += "$x = 1;\n";
  struct Case {
    const char* what;
    int stopAtQuestion;  // 0: Wait every time
    bool compiles;
    int questions;  // -1: one for each chunk of tokens and each chunk of instructions
  } cases[] = {
      {"stopped at the third question", 3, false, 3},
      {"stopped in the link pass", 9, false, 9},
      {"waited through", 0, true, -1},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.what);
    std::thread([&] {
      auto stop = std::make_shared<platform::ThreadStop>();
      platform::ThreadStopScope scope(stop);
      struct Asked {
        int times = 0, stopAt = 0;
        platform::ThreadStop* stop = nullptr;
      } asked{0, k.stopAtQuestion, stop.get()};
      // The watchdog's request stays up: every check asks.
      stop->requestAsk();
      platform::SlowRunAskerScope asker(
          [](void* context) noexcept {
            auto* a = static_cast<Asked*>(context);
            if (++a->times == a->stopAt) a->stop->request();
          },
          &asked);
      MyScriptCompiler c;
      c.setReportName("long.yub");
      platform::DebugCapture debug;
      EXPECT_EQ(c.compile(text), k.compiles);
      const int chunks =
          static_cast<int>(8 + (k.compiles ? c.mainFunction()->code.size() / platform::kChunkTokens : 0));
      EXPECT_EQ(asked.times, k.questions >= 0 ? k.questions : chunks);
      EXPECT_EQ(debug.text(), "");
    }).join();
  }
}

// The link pass counts its instructions over the whole program: a program of many short
// functions, none of them a chunk long, is checked as one long function is, and a stop
// there fails the pass.
TEST(LongCompile, TheLinkPassCountsAcrossFunctions) {
  const std::size_t perFunction = 8;  // statements of one function
  std::string text;
  for (std::size_t i = 0; i < 2 * platform::kChunkTokens / perFunction; ++i) {
    text += "function f" + std::to_string(i) + "() {";
    for (std::size_t k = 0; k < perFunction; ++k) text += " $x = 1;";
    text += " }\n";
  }
  MyScriptCompiler c;
  ASSERT_TRUE(c.compile(text));
  ScriptProgram program = c.takeProgram();
  std::thread([&] {
    auto stop = std::make_shared<platform::ThreadStop>();
    platform::ThreadStopScope scope(stop);
    stop->request();
    platform::LongWork work(platform::LongWork::Lock::HandOver, platform::kChunkTokens);
    EXPECT_FALSE(linkProgram(program.main.get(), program.functions.get(), &work));
    EXPECT_TRUE(work.stopped());
  }).join();
}

// A text longer than the compiler takes is refused before anything is scanned, with a
// message naming its size; the limit itself still compiles.
TEST_F(Codegen, SourcePastTheBudgetIsRefused) {
  const std::size_t limit = MyScriptCompiler::kMaxSourceBytes;
  struct Case {
    const char* what;
    std::size_t bytes;
    bool yubx, compiles;
  } cases[] = {
      {"script one byte too long", limit + 1, false, false},
      {"template one byte too long", limit + 1, true, false},
      {"script at the limit", limit, false, true},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.what);
    // Blanks, and a statement at the end to show the text was read to its end.
    std::string text(k.bytes, ' ');
    text.replace(k.bytes - 7, 7, "$x = 1;");
    if (k.yubx) text.replace(0, 2, "<%").replace(k.bytes - 9, 2, "%>");
    MyScriptCompiler c;
    c.setReportName("big.yub");
    platform::DebugCapture debug;
    EXPECT_EQ(k.yubx ? c.compileYubx(text) : c.compile(text), k.compiles);
    if (k.compiles) {
      EXPECT_EQ(debug.text(), "");
      EXPECT_EQ(dumpCode(*c.mainFunction()), lines({"0: Util::=(1, $x)"}));
    } else {
      EXPECT_EQ(debug.text(), "ERROR: script too long: " + std::to_string(limit + 1) +
                                  " bytes, more than the " + std::to_string(limit) +
                                  " a script may have in big.yub");
    }
  }
}

class Includes : public Codegen {
protected:
  yubtest::ProgramTempFolder files;  // the program folder at bin/

  // Compiles the file's text with the file as the current file; returns the main listing.
  std::string compileFile(const std::string& relative, const std::string& text,
                          MyScriptCompiler& c) {
    files.write(relative, text);
    c.setFilePath(files.sys(relative));
    EXPECT_TRUE(c.compile(text)) << text;
    return dumpCode(*c.mainFunction());
  }
};

// A stop inside an included text ends the including text too, at once: the includes after it
// are not compiled (each would scan a chunk of its own before its first check).
TEST_F(Includes, AStopInAnIncludedTextEndsTheIncludingCompile) {
  std::string big;
  for (std::size_t i = 0; i < platform::kChunkTokens; ++i) big += "$x = 1;\n";
  files.write("big.yub", big);
  const std::string text = "include 'big.yub'; include 'big.yub'; include 'big.yub';";
  std::thread([&] {
    auto stop = std::make_shared<platform::ThreadStop>();
    platform::ThreadStopScope scope(stop);
    int asked = 0;
    stop->requestAsk();
    struct Context {
      int* asked;
      platform::ThreadStop* stop;
    } context{&asked, stop.get()};
    platform::SlowRunAskerScope asker(
        [](void* p) noexcept {
          auto* c = static_cast<Context*>(p);
          ++*c->asked;
          c->stop->request();
        },
        &context);
    MyScriptCompiler c;
    c.setFilePath(files.sys("main.yub"));
    platform::DebugCapture debug;
    EXPECT_FALSE(c.compile(text));
    EXPECT_EQ(asked, 1);
    EXPECT_EQ(debug.text(), "");
  }).join();
}

TEST_F(Includes, PathRule) {
  const std::string root = files.sys("");
  static const struct {
    const char* current;
    const char* path;
    const char* resolved;  // "@" stands for the temporary folder
  } cases[] = {
      {"", "a.yub", "a.yub"},  // the file reader places it under the program folder
      {"", "/lib/a.yub", "@/wwwroot/lib/a.yub"},
      {"C:/x/main.yub", "\\lib\\a.yub", "@/wwwroot/lib/a.yub"},
      {"C:/x/main.yub", "a.yub", "C:/x/a.yub"},
      {"C:/x/main.yub", "../y/b.yub", "C:/y/b.yub"},
      {"C:/x/main.yub", "D:/z.yub", "D:/z.yub"},
      // The current file is resolved with the page-path rule before its folder is taken.
      {"/pages/main.yub", "part.yub", "@/wwwroot/pages/part.yub"},
      {"sub/main.yub", "part.yub", "@/bin/sub/part.yub"},
      {"%/data/main.yub", "part.yub", "@/data/part.yub"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.current) + " + " + c.path);
    MyScriptCompiler compiler;
    compiler.setFilePath(c.current);
    std::string expected = c.resolved;
    if (expected[0] == '@') expected = root + expected.substr(1);
    EXPECT_EQ(compiler.resolveIncludePath(c.path), expected);
  }
}

TEST_F(Includes, IncludedTextJoinsTheProgram) {
  files.write("wwwroot/lib/util.yub",
              "function twice($x) { return $x * 2; } $lib = 1; include 'inner/more.yub';");
  files.write("wwwroot/lib/inner/more.yub", "$more = 1;");
  files.write("bin/pages/part.YUBX", "<p>it's</p><% $t = 1; %>");
  MyScriptCompiler c;
  // Top-level statements of an included text go to the main function, also from inside a
  // function body; a function it defines can be called before the include.
  EXPECT_EQ(compileFile("bin/pages/main.yub",
                        "$a = twice(2); function f() { include '/lib/util.yub'; } "
                        "include 'part.YUBX'; include $a; include 'missing.yub'; $b = 1;",
                        c),
            lines({"0: Util::twice(2) -> t1", "1: Util::=(t1, $a)", "2: Util::=(1, $lib)",
                   "3: Util::=(1, $more)", "4: Util::add('<p>it', ''s</p>') -> t2",
                   "5: Util::print(t2)", "6: Util::=(1, $t)", "7: Util::=(1, $b)"}));
  // twice is complete before the function whose body includes it.
  ASSERT_EQ(c.functionTable()->functions.size(), 2u);
  EXPECT_EQ(c.functionTable()->functions[0]->name, "Util::twice");
  EXPECT_EQ(c.functionTable()->functions[1]->name, "Util::f");
  EXPECT_EQ(dumpCode(*c.functionTable()->functions[1]), "");
}

TEST_F(Includes, CyclesAndDepthFail) {
  // a includes b, b includes a (under another spelling) and itself: each is compiled once.
  files.write("bin/b.yub", "$b = 2; include '../bin/./a.yub'; include 'b.yub';");
  MyScriptCompiler c;
  EXPECT_EQ(compileFile("bin/a.yub", "$a = 1; include 'b.yub'; include 'a.yub';", c),
            lines({"0: Util::=(1, $a)", "1: Util::=(2, $b)"}));

  // A chain of 40 files: the top one and 32 nested levels are compiled.
  for (int i = 1; i < 40; ++i)
    files.write("bin/d" + std::to_string(i) + ".yub",
                "$v = " + std::to_string(i) + "; include 'd" + std::to_string(i + 1) + ".yub';");
  MyScriptCompiler deep;
  compileFile("bin/d0.yub", "$v = 0; include 'd1.yub';", deep);
  const auto& code = deep.mainFunction()->code;
  ASSERT_EQ(code.size(), 33u);
  EXPECT_EQ(instructionText(*deep.mainFunction(), *code.back()), "Util::=(32, $v)");
}

// A failed included text is reported by its own compile and skipped; the block marks it left
// open do not disturb the blocks of the including text, and the including compile succeeds.
TEST_F(Includes, FailedIncludeLeavesTheIncludingCompileIntact) {
  files.write("bin/bad.yub", "while { {");
  const std::string text = "$i = 0; while ($i < 2) { include 'bad.yub'; $i++; } $j = 1;";
  std::string expected;
  {
    MyScriptCompiler plain;
    ASSERT_TRUE(plain.compile("$i = 0; while ($i < 2) { $i++; } $j = 1;"));
    expected = dumpCode(*plain.mainFunction());
  }
  platform::DebugCapture debug;
  MyScriptCompiler c;
  EXPECT_EQ(compileFile("bin/main.yub", text, c), expected);
  // The included file's compile reports its own error, naming that file as this host does.
  EXPECT_EQ(debug.text(), "ERROR: syntax error in " +
                              platform::shownPath(c.resolveIncludePath("bad.yub")) +
                              " at line 1, column 7ERROR Context:  {");
}

}  // namespace
}  // namespace script::test
