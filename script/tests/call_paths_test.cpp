// The two ways a script call is made give the same results: a call the caller's loop makes
// directly (its parameters bound straight to the arguments) and the general way (a frame
// bound by the general constructor, parameters bound by reference in their cells). Every
// golden script runs through the console host both ways, and a corpus of generated programs
// runs in this process both ways; the output must be the same byte for byte. The same holds
// for the logical operators and compound assignments answered by the instruction loop and
// called as plain calls to their handlers.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "../src/frame.h"
#include "script/link.h"
#include "console/testing/process.h"
#include "run_host.h"

namespace script::test {
namespace {

// ---- the golden scripts through the console host -------------------------------------------

std::vector<std::string> goldenScripts() {
  std::vector<std::string> scripts;
  for (const auto& entry : std::filesystem::recursive_directory_iterator(SCRIPT_GOLDEN_FOLDER)) {
    const std::string extension = entry.path().extension().string();
    if (entry.is_regular_file() && (extension == ".yub" || extension == ".yubx"))
      scripts.push_back(entry.path().string());
  }
  std::sort(scripts.begin(), scripts.end());
  return scripts;
}

// One run of the console host on the script, in the script's folder as the golden driver
// runs it; general: every call the general way.
golden::ProcessResult runConsole(const std::string& script, bool general) {
  if (general) {
    ::setenv("YUB_SCRIPT_GENERAL_CALLS", "1", 1);
  } else {
    ::unsetenv("YUB_SCRIPT_GENERAL_CALLS");
  }
  golden::ProcessResult run = golden::runProgram(
      SCRIPT_CONSOLE_PROGRAM, {script}, std::filesystem::path(script).parent_path().string());
  ::unsetenv("YUB_SCRIPT_GENERAL_CALLS");
  return run;
}

class GoldenBothWays : public ::testing::TestWithParam<std::string> {};

// The logical operators and compound assignments as plain calls to their handlers, as they
// were before the instruction loop answered them.
golden::ProcessResult runOperatorCalls(const std::string& script) {
  ::setenv("YUB_SCRIPT_OPERATOR_CALLS", "1", 1);
  golden::ProcessResult run = golden::runProgram(
      SCRIPT_CONSOLE_PROGRAM, {script}, std::filesystem::path(script).parent_path().string());
  ::unsetenv("YUB_SCRIPT_OPERATOR_CALLS");
  return run;
}

TEST_P(GoldenBothWays, SameOutput) {
  const golden::ProcessResult direct = runConsole(GetParam(), false);
  const golden::ProcessResult general = runConsole(GetParam(), true);
  ASSERT_GE(direct.status, 0) << "the console host did not start";
  EXPECT_EQ(direct.out, general.out);
  EXPECT_EQ(direct.err, general.err);
  EXPECT_EQ(direct.status, general.status);
  const golden::ProcessResult called = runOperatorCalls(GetParam());
  EXPECT_EQ(direct.out, called.out);
  EXPECT_EQ(direct.err, called.err);
  EXPECT_EQ(direct.status, called.status);
}

std::string scriptTestName(const ::testing::TestParamInfo<std::string>& info) {
  std::string name =
      std::filesystem::relative(info.param, SCRIPT_GOLDEN_FOLDER).replace_extension().string();
  for (char& c : name)
    if (!std::isalnum(static_cast<unsigned char>(c))) c = '_';
  return name;
}

INSTANTIATE_TEST_SUITE_P(Scripts, GoldenBothWays, ::testing::ValuesIn(goldenScripts()),
                         scriptTestName);

// ---- generated programs ----------------------------------------------------------------------

// A small deterministic generator of programs that call: functions and methods with one to
// three parameters (some declared static or extern again in their body, some names given
// twice), recursion, constructors, arguments that are literals, variables, parameters,
// elements and members, calls in loops, and parameters read, assigned and incremented.
class Generator {
public:
  explicit Generator(uint32_t seed) : state_(seed * 2654435761u + 1) {}

  std::string program() {
    std::string out =
        "$a = 'top a'; $b = 'top b'; $c = 3;\n"
        "$arr = newArray(); $arr->push(1); $arr->push('two');\n"
        "$obj = newObject(); $obj.m = 'member';\n";
    const int functions = 2 + pick(4);
    for (int f = 0; f < functions; ++f) out += function("f" + std::to_string(f), f, false);
    out += "class K {\n  function K($a) { $this.v = $a; $a = 'ctor wrote'; }\n";
    const int methods = 1 + pick(3);
    for (int m = 0; m < methods; ++m) out += "  " + function("m" + std::to_string(m), m, true);
    out += "}\n";
    out +=
        "function rec($n, $acc) {\n"
        "  if ($n > 0) { $acc = $acc + $n; rec($n - 1, $acc); }\n"
        "  return $acc;\n"
        "}\n";
    out += "$i = 0;\nwhile ($i < 3) {\n";
    const int calls = 2 + pick(5);
    for (int k = 0; k < calls; ++k) {
      switch (pick(4)) {
        case 0:
        case 1: {
          const int f = pick(functions);
          out += "  printLn 'r" + std::to_string(k) + "', f" + std::to_string(f) + "(" +
                 arguments(false) + ");\n";
          break;
        }
        case 2:
          out += "  $k = newClass('K', " + argument(false) + ");\n  printLn 'k', $k->m" +
                 std::to_string(pick(methods)) + "(" + arguments(false) + "), $k.v;\n";
          break;
        default:
          out += "  printLn 'rec', rec(" + std::to_string(pick(4)) + ", " + argument(false) +
                 ");\n";
          break;
      }
    }
    out += "  $i++;\n}\nprintLn 'end', $a, $b, $c, $arr, $obj;\n";
    return out;
  }

private:
  int pick(int n) {
    state_ = state_ * 1103515245u + 12345u;
    return static_cast<int>((state_ >> 16) % static_cast<uint32_t>(n));
  }

  // A parameter list: names from $a, $b, $c, now and then one given twice.
  std::vector<std::string> parameters(bool method) {
    static const char* const names[] = {"$a", "$b", "$c"};
    std::vector<std::string> list;
    const int count = 1 + pick(method ? 2 : 3);
    for (int i = 0; i < count; ++i) list.push_back(names[pick(3)]);
    return list;
  }

  // A function (or method) numbered `index`: it may call only functions numbered lower, so
  // every program ends.
  std::string function(const std::string& name, int index, bool method) {
    const std::vector<std::string> params = parameters(method);
    std::string out = "function " + name + "(";
    for (std::size_t i = 0; i < params.size(); ++i) out += (i ? ", " : "") + params[i];
    out += ") {";
    const std::string& p = params[static_cast<std::size_t>(pick(static_cast<int>(params.size())))];
    switch (pick(6)) {
      case 0: out += " static " + p + ";"; break;
      case 1: out += " extern " + p + ";"; break;
      default: break;
    }
    const int statements = 1 + pick(4);
    for (int s = 0; s < statements; ++s) {
      const std::string& q =
          params[static_cast<std::size_t>(pick(static_cast<int>(params.size())))];
      switch (pick(7)) {
        case 0: out += " printLn '" + name + "', " + q + ";"; break;
        case 1: out += " " + q + " = " + q + " + 1;"; break;
        case 2: out += " " + q + "++;"; break;
        case 3: out += " " + q + " = 'set in " + name + "';"; break;
        case 4: out += " $l = " + q + "; $l = $l + 1; printLn $l;"; break;
        case 5:
          if (index > 0 && !method) {
            out += " printLn f" + std::to_string(pick(index)) + "(" + q + ", " + argument(true) +
                   ");";
          }
          break;
        default:
          if (method) out += " $this.v = " + q + ";";
          break;
      }
    }
    out += " return " + params.front() + "; }\n";
    return out;
  }

  // An argument: a literal int or text, a top-level variable, an element or a member.
  std::string argument(bool inFunction) {
    switch (pick(inFunction ? 3 : 6)) {
      case 0: return std::to_string(pick(5));
      case 1: return "'t" + std::to_string(pick(3)) + "'";
      case 2: return inFunction ? "$l" : "$i";
      case 3: return std::string("$") + "abc"[pick(3)];
      case 4: return "$arr[" + std::to_string(pick(2)) + "]";
      default: return "$obj.m";
    }
  }
  std::string arguments(bool inFunction) {
    std::string out;
    const int count = pick(4);
    for (int i = 0; i < count; ++i) out += (i ? ", " : "") + argument(inFunction);
    return out;
  }

  uint32_t state_;
};

// Programs of logical operators and compound assignments over every kind of operand (ints
// at their limits, reals, texts, none, objects), written into variables, elements, members
// and parameters bound by reference, tested by if and while conditions.
class OperatorGenerator {
public:
  explicit OperatorGenerator(uint32_t seed) : state_(seed * 2246822519u + 7) {}

  std::string program() {
    static const char* const compounds[] = {"+=", "-=", "*=", "/="};
    std::string out =
        "$arr = newArray(); $arr->push(3); $arr->push('t'); $obj = newObject(); $obj.m = 2.5;\n"
        "function g($p, $q) { $p " +
        std::string(compounds[pick(4)]) + " $q; return $p && $q; }\n";
    for (int v = 0; v < 4; ++v) out += "$v" + std::to_string(v) + " = " + value() + ";\n";
    const int statements = 6 + pick(10);
    for (int k = 0; k < statements; ++k) out += statement(k);
    out += "printLn 'end', $v0, $v1, $v2, $v3, $arr, $obj;\n";
    return out;
  }

private:
  int pick(int n) {
    state_ = state_ * 1103515245u + 12345u;
    return static_cast<int>((state_ >> 16) % static_cast<uint32_t>(n));
  }
  std::string value() {
    static const char* const values[] = {"0",    "1",   "-1",   "7",    "2147483647",
                                         "-2147483647 - 1", "0.0", "2.5", "-1.5", "'ab'",
                                         "'12'", "''",  "$none", "newObject()"};
    return values[pick(14)];
  }
  std::string variable() { return "$v" + std::to_string(pick(4)); }
  // Something a compound assignment may write: a variable, an element or a member.
  std::string target() {
    switch (pick(5)) {
      case 0: return "$arr[" + std::to_string(pick(2)) + "]";
      case 1: return "$obj.m";
      default: return variable();
    }
  }
  std::string operand() {
    switch (pick(6)) {
      case 0: return value();
      case 1: return "$arr[" + std::to_string(pick(2)) + "]";
      case 2: return "$obj.m";
      default: return variable();
    }
  }
  std::string statement(int k) {
    const std::string n = "'s" + std::to_string(k) + "'";
    const char* logic = pick(2) == 0 ? " && " : " || ";
    switch (pick(8)) {
      case 0: {
        const std::string v = variable();
        return v + " = " + operand() + logic + operand() + "; printLn " + n + ", " + v + ";\n";
      }
      case 1: {
        const std::string v = variable();
        return v + " = !" + operand() + "; printLn " + n + ", " + v + ";\n";
      }
      case 2:
      case 3: {
        static const char* const compounds[] = {"+=", "-=", "*=", "/="};
        const int c = pick(4);
        const std::string t = target();
        // A text multiplied again and again would grow without end: start it afresh.
        const std::string fresh = c == 2 ? t + " = " + value() + "; " : std::string();
        return fresh + t + " " + compounds[c] + " " + operand() + "; printLn " + n + ", " + t +
               ";\n";
      }
      case 4:
        return "if (" + operand() + logic + operand() + ") { printLn " + n +
               ", 'yes'; } else { printLn " + n + ", 'no'; }\n";
      case 5:
        return "if (!" + operand() + ") { printLn " + n + ", 'not'; }\n";
      case 6:
        return "$c = 0; while ($c < 3" + std::string(logic) + operand() +
               ") { $c += 1; if ($c > 5) { break; } } printLn " + n + ", $c;\n" +
               "$c = 0; while (!" + operand() + " && $c < 2) { $c++; } printLn " + n +
               ", $c;\n";
      default: {
        const std::string v = variable();
        return "printLn " + n + ", g(" + v + ", " + operand() + "), " + v + ";\n";
      }
    }
  }

  uint32_t state_;
};

class CallPaths : public RunHost {
public:
  void TearDown() override {
    setGeneralCallsOnly(false);
    setOperatorCallsOnly(false);
    RunHost::TearDown();
  }
};

TEST_F(CallPaths, OperatorProgramsGiveTheSameOutputAsPlainCalls) {
  for (uint32_t seed = 1; seed <= 300; ++seed) {
    const std::string text = OperatorGenerator(seed).program();
    SCOPED_TRACE("seed " + std::to_string(seed) + ":\n" + text);
    setOperatorCallsOnly(false);
    const std::string answered = runText(text);
    setOperatorCallsOnly(true);
    const std::string called = runText(text);
    ASSERT_EQ(answered, called);
    ASSERT_NE(answered.find("end"), std::string::npos);
  }
}

TEST_F(CallPaths, GeneratedProgramsGiveTheSameOutputBothWays) {
  const bool before = generalCallsOnly();
  for (uint32_t seed = 1; seed <= 150; ++seed) {
    const std::string text = Generator(seed).program();
    SCOPED_TRACE("seed " + std::to_string(seed) + ":\n" + text);
    setGeneralCallsOnly(false);
    const std::string direct = runText(text);
    setGeneralCallsOnly(true);
    const std::string general = runText(text);
    ASSERT_EQ(direct, general);
    ASSERT_FALSE(direct.empty());
  }
  setGeneralCallsOnly(before);
}

}  // namespace
}  // namespace script::test
