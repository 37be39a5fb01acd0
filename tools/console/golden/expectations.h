// Golden scripts carry their expected output on the lines that produce it:
//
//   printLn 1 + 2;            // expect: 3
//   <% print $x; /* expect: 5 */ %>      (page templates, where "//" would swallow the rest)
//   // expect-exit: 1         (the exit status, 0 when no line says otherwise)
//
// Expected lines are collected in file order; the text is everything after "expect:" and
// one blank, up to the line end (for the block form, up to " */").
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
  int exitStatus = 0;
};

Expectations readExpectations(std::string_view script);

// Compares a run with the expectations: one message per difference (a wrong line, output
// missing or left over, another exit status), each naming the script line where it helps.
// Empty when the run matches. Output lines end at "\n"; a last line without one counts.
std::vector<std::string> compareRun(const Expectations& expected, std::string_view out,
                                    int status, std::string_view scriptName);

}  // namespace golden
