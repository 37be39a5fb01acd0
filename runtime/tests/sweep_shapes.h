// The argument shapes of the call-table sweep (call_sweep_test.cpp). A shape is a string of
// kinds, one letter per argument:
//   T a text at the text limit (64 MiB; 2 MiB under the sanitizers), of letters, GBK pairs,
//     delimiters and line ends
//   t a short text (",": a separator, a delimiter set, a pattern that occurs all along T)
//   F the path of a sparse file of 2 GiB less one byte (the largest file read whole)
//   W the path of a workbook that lists one 16 MiB sheet part 64 times
//   C the path of a sparse .csv file of 200 MiB
//   D the path of a folder of 2000 files
//   O the path of a file to write, in the temporary folder
//   L a list that holds itself twice
//   B a list of 2^18 short texts (2^13 under the sanitizers)
//   P the pointer of a 64 MiB byte buffer, n its length
//   N the largest int, R a real of 1e300
//   V a fresh value with nothing in it (an out value, a target)
//
// Shapes come from themes: a theme is a short pattern, and its shape of k arguments repeats
// the pattern to length k. Every theme gives every count from 0 to kMostArguments, and the
// themes that a variadic call would take also the most arguments a call carries.
#pragma once
#include <set>
#include <string>
#include <vector>

namespace runtime_test::sweep {

inline constexpr std::size_t kMostArguments = 4;

inline const std::vector<std::string>& shapes() {
  static const std::vector<std::string> all = [] {
    const char* themes[] = {
        // texts: one big, with a short pattern, with widths and counts
        "T", "Tt", "tT", "TtN", "TN", "N", "R",
        // files: read, read into a target, written from, listed
        "FV", "FO", "OF", "WV", "CV", "DV", "Dt", "OT", "OPn",
        // objects: held twice, long, into a target
        "Lt", "Bt", "VL", "VB",
        // bytes
        "PnV",
        // targets: one text in, the rest out
        "tV", "TV",
    };
    const char* variadic[] = {"tT", "tL"};
    std::set<std::string> seen;
    std::vector<std::string> out;
    auto add = [&](const std::string& theme, std::size_t count) {
      std::string shape;
      for (std::size_t i = 0; i < count; ++i) shape += theme[i % theme.size()];
      if (seen.insert(shape).second) out.push_back(shape);
    };
    for (const char* theme : themes)
      for (std::size_t k = 0; k <= kMostArguments; ++k) add(theme, k);
    for (const char* theme : variadic) add(theme, 10);
    return out;
  }();
  return all;
}

// The shapes above, and the shapes of calls on objects of other families: each object kind
// (a letter of `objects`) first ("o", "oR", "oRR", "oRRRR") and, for the methods that take a
// text with objects (textFirst), after the big text ("To", "ToV", "ToRR", "ToRRo'", "Too'"),
// every pair of objects in turn (the second of a pair one of `pairs`, all of `objects`
// when it is empty: a text is drawn with a font and a brush, not with a brick).
inline std::vector<std::string> withObjects(const std::string& objects, bool textFirst,
                                            const std::string& pairs = {}) {
  std::vector<std::string> out = shapes();
  std::set<std::string> seen(out.begin(), out.end());
  auto add = [&](const std::string& shape) {
    if (seen.insert(shape).second) out.push_back(shape);
  };
  for (char o : objects) {
    const std::string one(1, o);
    for (const char* rest : {"", "R", "RR", "RRRR"}) add(one + rest);
    if (!textFirst) continue;
    for (const char* rest : {"", "V", "RR"}) add("T" + one + rest);
    for (char o2 : pairs.empty() ? objects : pairs) {
      add("T" + one + "RR" + o2);
      add("T" + one + o2);
    }
  }
  return out;
}

}  // namespace runtime_test::sweep
