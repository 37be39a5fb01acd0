// The golden-script driver: reading expectations, comparing a run, and the driver program
// itself (run here on shell scripts, with /bin/sh standing in for the console host).
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "console/testing/expectations.h"
#include "console/testing/process.h"
#include "yubtest/temp_folder.h"

namespace {

TEST(GoldenExpectations, CollectedInFileOrder) {
  struct Case {
    const char* script;
    std::vector<std::string> lines;
    std::vector<int> sourceLines;
    int exitStatus;
  } cases[] = {
      {"", {}, {}, 0},
      {"printLn 1;\n", {}, {}, 0},
      {"printLn 1 + 2; // expect: 3\nprintLn 'a';   // expect: a\n", {"3", "a"}, {1, 2}, 0},
      {"printLn 'x'; // expect:x\r\n", {"x"}, {1}, 0},  // no blank after the colon, CR LF
      {"printLn '';  // expect:\nprintLn ' '; // expect:  \n", {"", " "}, {1, 2}, 0},
      {"<% print 5; /* expect: 5 */ %>\n<% /* expect: a b */ %>", {"5", "a b"}, {1, 2}, 0},
      {"syntax error here\n// expect-exit: 1\n", {}, {}, 1},
      {"printLn 2; // expect: 2\n// expect-exit: 3", {"2"}, {1}, 3},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.script);
    golden::Expectations expected = golden::readExpectations(c.script);
    std::vector<std::string> lines;
    std::vector<int> sourceLines;
    for (const golden::ExpectedLine& line : expected.lines) {
      lines.push_back(line.text);
      sourceLines.push_back(line.sourceLine);
    }
    EXPECT_EQ(lines, c.lines);
    EXPECT_EQ(sourceLines, c.sourceLines);
    EXPECT_EQ(expected.exitStatus, c.exitStatus);
  }
}

// An exit expectation must be one status; anything else makes the script malformed instead of
// silently expecting 0.
TEST(GoldenExpectations, MalformedExitExpectationsAreReported) {
  struct Case {
    const char* script;
    size_t malformed;
    int exitStatus;
  } cases[] = {
      {"// expect-exit: x\n", 1, 0},
      {"// expect-exit:\n", 1, 0},
      {"// expect-exit: 1x\n", 1, 0},
      {"// expect-exit: -1\n", 1, 0},
      {"// expect-exit: 256\n", 1, 0},
      {"// expect-exit: 2\n// expect-exit: 3\n", 1, 2},
      {"// expect-exit: 3 \r\n", 0, 3},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.script);
    golden::Expectations expected = golden::readExpectations(c.script);
    EXPECT_EQ(expected.malformed.size(), c.malformed);
    EXPECT_EQ(expected.exitStatus, c.exitStatus);
  }
}

// Standard error is compared only where the script states it, and then line by line.
TEST(GoldenExpectations, StandardErrorWhereStated) {
  const golden::Expectations quiet = golden::readExpectations("printLn 1; // expect: 1\n");
  EXPECT_TRUE(golden::compareRun(quiet, "1\n", "anything\n", 0, "t.yub").empty());
  const golden::Expectations stated = golden::readExpectations(
      "printLn 1; // expect: 1\n// expect-stderr: warning: a\n// expect-stderr: b\n");
  ASSERT_EQ(stated.lines.size(), 1u);
  struct Case {
    const char* err;
    std::vector<std::string> failures;
  } cases[] = {
      {"warning: a\nb\n", {}},
      {"warning: a\n",
       {"t.yub:3: expected on standard error \"b\", got no more"}},
      {"warning: a\nc\n", {"t.yub:3: expected on standard error \"b\", got \"c\""}},
      {"warning: a\nb\nmore\n", {"t.yub: unexpected standard error line 3: \"more\""}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.err);
    EXPECT_EQ(golden::compareRun(stated, "1\n", c.err, 0, "t.yub"), c.failures);
  }
}

// "{...}" in an expected line stands for any text, on standard output and standard error:
// what differs between build types (which limit ends a deep nesting) is left open, the rest
// of the line is still compared.
TEST(GoldenExpectations, AnyTextWhereBuildsDiffer) {
  struct Case {
    const char* expected;
    const char* line;
    bool matches;
  } cases[] = {
      {"nested deeper than {...}, not run: f", "nested deeper than 1000, not run: f", true},
      {"nested deeper than {...}, not run: f", "nested deeper than the stack allows, not run: f",
       true},
      {"nested deeper than {...}, not run: f", "nested deeper than 1000, not run: g", false},
      {"nested deeper than {...}, not run: f", "nested deeper than , not run: f", true},
      {"{...}", "", true},
      {"a{...}b{...}c", "a1b2c", true},
      {"a{...}b{...}c", "a1c2b", false},
      {"ab{...}ba", "aba", false},  // the pieces do not overlap
      {"x{...}", "yx", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.expected) + " / " + c.line);
    const golden::Expectations out = golden::readExpectations(
        std::string("printLn 1; // expect: ") + c.expected + "\n");
    EXPECT_EQ(golden::compareRun(out, std::string(c.line) + "\n", 0, "t.yub").empty(),
              c.matches);
    const golden::Expectations err = golden::readExpectations(
        std::string("// expect-stderr: ") + c.expected + "\n");
    EXPECT_EQ(golden::compareRun(err, "", std::string(c.line) + "\n", 0, "t.yub").empty(),
              c.matches);
  }
}

TEST(GoldenExpectations, ComparisonNamesEachDifference) {
  const golden::Expectations expected =
      golden::readExpectations("printLn 3; // expect: 3\n\nprintLn 4; // expect: 4\n");
  struct Case {
    const char* out;
    int status;
    std::vector<std::string> failures;
  } cases[] = {
      {"3\n4\n", 0, {}},
      {"3\n4", 0, {}},  // a last line without its line end still counts
      {"3\n5\n", 0, {"t.yub:3: expected \"4\", got \"5\""}},
      {"3\n", 0, {"t.yub:3: expected \"4\", got no more output"}},
      {"3\n4\n\n", 0, {"t.yub: unexpected output line 3: \"\""}},
      {"3\n4\n", 1, {"t.yub: expected exit status 0, got 1"}},
      {"", 134,
       {"t.yub:1: expected \"3\", got no more output",
        "t.yub:3: expected \"4\", got no more output",
        "t.yub: expected exit status 0, got 134"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.out);
    EXPECT_EQ(golden::compareRun(expected, c.out, c.status, "t.yub"), c.failures);
  }
}

// The driver runs the host from the script's folder with the script's absolute path and
// reports through its exit status; /bin/sh runs shell scripts written as golden scripts
// (":" ignores its arguments, so the expectations can stand on the lines).
TEST(GoldenDriver, ChecksOutputAndExitStatus) {
  yubtest::TempFolder folder;
  const std::string name = std::filesystem::path(folder.path()).filename().string();
  struct Case {
    const char* file;
    std::string script;
    int status;
    const char* message;  // part of the driver's standard error
  } cases[] = {
      {"pass.sh", "echo 3; : // expect: 3\nbasename \"$PWD\"; : // expect: " + name + "\n", 0, ""},
      {"exit.sh", "echo x >&2; exit 1\n: // expect-exit: 1\n", 0, ""},
      {"wrong.sh", "echo 4; : // expect: 3\n", 1, "wrong.sh:1: expected \"3\", got \"4\""},
      {"status.sh", "echo problem >&2; exit 2\n", 1,
       "expected exit status 0, got 2\n--- standard error of the host:\nproblem\n"},
      {"stderr.sh", "echo oops >&2\n: // expect-stderr: fine\n", 1,
       "stderr.sh:2: expected on standard error \"fine\", got \"oops\""},
      {"stated.sh", "echo fine >&2\n: // expect-stderr: fine\n", 0, ""},
      // Paths into the script's folder, in drive form or not, read relative to it.
      {"paths.sh", "echo \"Z:$PWD/a.yub at $PWD/b/c.inc\" >&2\n: // expect-stderr: a.yub at b/c.inc\n",
       0, ""},
      {"malformed.sh", "exit 1\n: // expect-exit: one\n", 2, "expect-exit needs one status"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.file);
    std::string script = folder.write(c.file, c.script);
    golden::ProcessResult run = golden::runProgram(YUB_GOLDEN_PROGRAM, {"/bin/sh", script});
    EXPECT_EQ(run.status, c.status) << run.err;
    EXPECT_NE(run.err.find(c.message), std::string::npos) << run.err;
  }
  golden::ProcessResult unreadable =
      golden::runProgram(YUB_GOLDEN_PROGRAM, {"/bin/sh", folder.path("missing.sh")});
  EXPECT_EQ(unreadable.status, 2);
}

}  // namespace
