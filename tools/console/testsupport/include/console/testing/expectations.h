// Golden scripts carry their expected output on the lines that produce it:
//
//   printLn 1 + 2;            // expect: 3
//   <% print $x; /* expect: 5 */ %>      (page templates, where "//" would swallow the rest)
//   // expect-exit: 1         (the exit status, 0 when no line says otherwise)
//   // expect-stderr: text    (a line of standard error)
//
// Expected lines are collected in file order; the text is everything after "expect:" and
// one blank, up to the line end (for the block form, up to " */"). In an expected line,
// "{...}" stands for any text: the part of a line that differs between builds (which of two
// limits a deep nesting meets first, say), so that a script holds on every build type. Standard error is compared
// only when the script states at least one line of it; then it must be exactly those lines.
// An exit expectation that is not one decimal number, or a second one, makes the script
// malformed.
#pragma once
#include <string>
#include <string_view>
#include <vector>

namespace golden {

struct ExpectedLine {
  int sourceLine;    // 1-based line of the script that states it
  std::string text;
};

struct Expectations {
  std::vector<ExpectedLine> lines;
  std::vector<ExpectedLine> errorLines;  // standard error, when stated
  int exitStatus = 0;
  std::vector<std::string> malformed;   // one message per malformed expectation
};

Expectations readExpectations(std::string_view script);

// Compares a run with the expectations: one message per difference (a wrong line, output
// missing or left over, another exit status), each naming the script line where it helps.
// Empty when the run matches. Output lines end at "\n"; a last line without one counts.
std::vector<std::string> compareRun(const Expectations& expected, std::string_view out,
                                    int status, std::string_view scriptName);
// As above, standard error included where the script states it.
std::vector<std::string> compareRun(const Expectations& expected, std::string_view out,
                                    std::string_view err, int status,
                                    std::string_view scriptName);

}  // namespace golden
