// Counting what a reader's text would become.
#include "reader_budget.h"

#include <algorithm>

#include "text_lines.h"

namespace datastore {

ObjectCount countList(std::string_view text) {
  ObjectCount count{1, 0};
  forEachLine(text, [&](std::string_view line) {
    if (line.empty()) return;
    ++count.containers;
    count.units += 1 + std::count(line.begin(), line.end(), '\t');
  });
  return count;
}

ObjectCount countLdl(std::string_view text) {
  ObjectCount count;
  forEachLine(text, [&](std::string_view line) {
    // The "[" opening a line is its key's bracket, not a step.
    const std::string_view rest = line.empty() ? line : line.substr(1);
    const int64_t steps = 1 + std::count_if(rest.begin(), rest.end(),
                                            [](char c) { return c == '.' || c == '['; });
    count.containers += steps;
    count.units += steps;
  });
  return count;
}

}  // namespace datastore
