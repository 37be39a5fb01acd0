// Reading a golden script's expectations and comparing a run with them.
#include "console/testing/expectations.h"

#include <algorithm>
#include <charconv>
#include <system_error>

namespace golden {
namespace {

// The markers may stand anywhere in a line. readExpectations tries them in the order exit, stderr,
// line, block, so each line yields at most one expectation.
constexpr std::string_view kLineMarker = "// expect:";
constexpr std::string_view kBlockMarker = "/* expect:";
constexpr std::string_view kBlockEnd = "*/";
constexpr std::string_view kExitMarker = "// expect-exit:";
constexpr std::string_view kErrorMarker = "// expect-stderr:";
constexpr std::string_view kAnyText = "{...}";

// A final newline adds no empty line. "a\n\nb\n" gives {"a", "", "b"}, and empty text gives no
// lines. A CR before the newline is kept here.
std::vector<std::string_view> splitLines(std::string_view text) {
  std::vector<std::string_view> lines;
  while (!text.empty()) {
    std::size_t end = text.find('\n');
    if (end == std::string_view::npos) end = text.size();
    lines.push_back(text.substr(0, end));
    text.remove_prefix(end < text.size() ? end + 1 : end);
  }
  return lines;
}

// Only one blank after the marker is dropped, so "// expect:  x" expects " x".
std::string_view afterMarker(std::string_view line, std::size_t at, std::string_view marker) {
  std::string_view rest = line.substr(at + marker.size());
  if (!rest.empty() && rest.front() == ' ') rest.remove_prefix(1);
  return rest;
}

std::string quoted(std::string_view text) { return "\"" + std::string(text) + "\""; }

// Whether the line is the expected one, each kAnyText in it standing for any text.
bool lineMatches(std::string_view expected, std::string_view actual) {
  // Without {...} the line must match exactly. For "a{...}c" against "abbc", the prefix "a"
  // matches, leaving actual "bbc" and expected "c".
  std::size_t at = expected.find(kAnyText);
  if (at == std::string_view::npos) return expected == actual;
  if (actual.substr(0, at) != expected.substr(0, at)) return false;
  actual.remove_prefix(at);
  expected.remove_prefix(at + kAnyText.size());
  // Each later piece where it first fits; the last one at the end of the line.
  for (;;) {
    // A middle piece is taken at its leftmost place in the rest of the line. That place is never
    // moved back, so text matched there cannot be reused by a later piece.
    at = expected.find(kAnyText);
    // The last piece must end the line. When the pattern ends in {...}, that piece is empty, so
    // any remainder matches.
    if (at == std::string_view::npos)
      return actual.size() >= expected.size() &&
             actual.substr(actual.size() - expected.size()) == expected;
    const std::size_t found = actual.find(expected.substr(0, at));
    if (found == std::string_view::npos) return false;
    actual.remove_prefix(found + at);
    expected.remove_prefix(at + kAnyText.size());
  }
}

}  // namespace

Expectations readExpectations(std::string_view script) {
  Expectations expected;
  // Counts script lines from 1, so each expectation can name the line that stated it.
  int number = 0;
  bool exitStated = false;
  for (std::string_view line : splitLines(script)) {
    ++number;
    // Drops the CR of a CR LF line, so a script saved with either line end reads the same.
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    if (std::size_t at = line.find(kExitMarker); at != std::string_view::npos) {
      std::string_view digits = afterMarker(line, at, kExitMarker);
      while (!digits.empty() && digits.back() == ' ') digits.remove_suffix(1);
      int status = 0;
      // from_chars accepts no blank or '+' before the number, and the end check rejects "3x". A
      // negative number parses but fails the range check.
      auto [end, ec] = std::from_chars(digits.data(), digits.data() + digits.size(), status);
      const std::string where = "line " + std::to_string(number) + ": ";
      if (digits.empty() || ec != std::errc() || end != digits.data() + digits.size() ||
          status < 0 || status > 255)
        expected.malformed.push_back(where + "expect-exit needs one status from 0 to 255, not " +
                                     quoted(digits));
      else if (exitStated)
        expected.malformed.push_back(where + "a second expect-exit");
      else
        expected.exitStatus = status;
      // This is set even after a malformed status, so any later expect-exit is reported as a
      // second one.
      exitStated = true;
    } else if (std::size_t at = line.find(kErrorMarker); at != std::string_view::npos) {
      expected.errorLines.push_back({number, std::string(afterMarker(line, at, kErrorMarker))});
    } else if (std::size_t at = line.find(kLineMarker); at != std::string_view::npos) {
      expected.lines.push_back({number, std::string(afterMarker(line, at, kLineMarker))});
    } else if (std::size_t at = line.find(kBlockMarker); at != std::string_view::npos) {
      std::string_view text = afterMarker(line, at, kBlockMarker);
      text = text.substr(0, text.find(kBlockEnd));
      if (!text.empty() && text.back() == ' ') text.remove_suffix(1);
      expected.lines.push_back({number, std::string(text)});
    }
  }
  return expected;
}

std::vector<std::string> compareRun(const Expectations& expected, std::string_view out,
                                    std::string_view err, int status,
                                    std::string_view scriptName) {
  // Standard output and the exit status are compared first. Standard error is compared only when
  // the script has expect-stderr lines; otherwise it is ignored entirely.
  std::vector<std::string> failures = compareRun(expected, out, status, scriptName);
  if (expected.errorLines.empty()) return failures;
  const std::string where = std::string(scriptName) + ":";
  std::vector<std::string_view> actual = splitLines(err);
  // Runs to the longer of the two lists, so both missing and extra error lines are reported.
  const std::size_t n = std::max(actual.size(), expected.errorLines.size());
  for (std::size_t i = 0; i < n; ++i) {
    if (i >= actual.size()) {
      failures.push_back(where + std::to_string(expected.errorLines[i].sourceLine) +
                         ": expected on standard error " + quoted(expected.errorLines[i].text) +
                         ", got no more");
    } else if (i >= expected.errorLines.size()) {
      // Extra lines have no script line, so the message numbers them from 1 by their place in the
      // output.
      failures.push_back(where + " unexpected standard error line " + std::to_string(i + 1) +
                         ": " + quoted(actual[i]));
    } else if (!lineMatches(expected.errorLines[i].text, actual[i])) {
      failures.push_back(where + std::to_string(expected.errorLines[i].sourceLine) +
                         ": expected on standard error " + quoted(expected.errorLines[i].text) +
                         ", got " + quoted(actual[i]));
    }
  }
  return failures;
}

std::vector<std::string> compareRun(const Expectations& expected, std::string_view out,
                                    int status, std::string_view scriptName) {
  std::vector<std::string> failures;
  const std::string where = std::string(scriptName) + ":";
  std::vector<std::string_view> actual = splitLines(out);
  std::size_t i = 0;
  // Compares only the lines both sides have. One of the two loops below then reports the rest:
  // missing expectations when the output was shorter, extra output when it was longer.
  for (; i < expected.lines.size() && i < actual.size(); ++i) {
    const ExpectedLine& line = expected.lines[i];
    if (!lineMatches(line.text, actual[i]))
      failures.push_back(where + std::to_string(line.sourceLine) + ": expected " +
                         quoted(line.text) + ", got " + quoted(actual[i]));
  }
  for (std::size_t j = i; j < expected.lines.size(); ++j)
    failures.push_back(where + std::to_string(expected.lines[j].sourceLine) + ": expected " +
                       quoted(expected.lines[j].text) + ", got no more output");
  for (std::size_t j = i; j < actual.size(); ++j)
    failures.push_back(where + " unexpected output line " + std::to_string(j + 1) + ": " +
                       quoted(actual[j]));
  // The exit status is always checked, even when no expect-exit was read.
  if (status != expected.exitStatus)
    failures.push_back(where + " expected exit status " + std::to_string(expected.exitStatus) +
                       ", got " + std::to_string(status));
  return failures;
}

}  // namespace golden
