// Converting MFC file-dialog filters to Qt's form.
#include "util/desktop/file_filter.h"

#include <vector>

#include "util/text/gbk_text.h"

namespace util {
namespace {

std::vector<std::string> splitOnBars(std::string_view filter) {
  std::vector<std::string> parts(1);
  for (std::size_t i = 0; i < filter.size();) {
    std::size_t n = text::charLengthAt(filter, i);
    if (n == 1 && filter[i] == '|') parts.emplace_back();
    else parts.back().append(filter.substr(i, n));
    i += n;
  }
  return parts;
}

// Patterns separated by single blanks: ";" and "," (both used in MFC filters) and runs of
// blanks become one blank. Patterns are ASCII in practice; a double-byte character is
// copied whole.
std::string normalisePatterns(std::string_view patterns) {
  std::string out;
  bool gap = false;
  for (std::size_t i = 0; i < patterns.size();) {
    std::size_t n = text::charLengthAt(patterns, i);
    char c = patterns[i];
    if (n == 1 && (c == ';' || c == ',' || c == ' ' || c == '\t')) {
      gap = !out.empty();
    } else {
      if (gap) out += ' ';
      gap = false;
      out.append(patterns.substr(i, n));
    }
    i += n;
  }
  return out;
}

}  // namespace

std::string toQtFileFilter(std::string_view mfcFilter) {
  std::vector<std::string> parts = splitOnBars(mfcFilter);
  std::string out;
  for (std::size_t i = 0; i + 1 < parts.size(); i += 2) {
    std::string description = parts[i];
    if (description.empty()) break;
    std::string patterns = normalisePatterns(parts[i + 1]);
    if (patterns.empty()) patterns = "*";
    // "Text (*.txt)" already names its patterns: Qt reads the last parenthesised group.
    std::size_t open = description.rfind('(');
    bool named = !description.empty() && description.back() == ')' && open != std::string::npos &&
                 normalisePatterns(std::string_view(description).substr(
                     open + 1, description.size() - open - 2)) == patterns;
    if (named) {
      description.replace(open + 1, description.size() - open - 2, patterns);
    } else {
      while (!description.empty() && description.back() == ' ') description.pop_back();
      description += " (" + patterns + ")";
    }
    if (!out.empty()) out += ";;";
    out += description;
  }
  return out;
}

}  // namespace util
