// Splitting data text into lines: a line ends at LF, and a CR just before the LF (or
// before the end of the text) belongs to the line end, so CR LF and LF texts read alike.
#pragma once
#include <cstddef>
#include <string_view>

namespace datastore {

// Calls visit(line) for every line of text in order. The text after the last LF is a line
// when it is not empty, so a text that ends with its line end has no empty last line.
template <class Visit>
void forEachLine(std::string_view text, Visit&& visit) {
  std::size_t start = 0;
  while (start < text.size()) {
    std::size_t end = text.find('\n', start);
    std::size_t next = end == std::string_view::npos ? text.size() : end + 1;
    if (end == std::string_view::npos) end = text.size();
    std::string_view line = text.substr(start, end - start);
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    visit(line);
    start = next;
  }
}

}  // namespace datastore
