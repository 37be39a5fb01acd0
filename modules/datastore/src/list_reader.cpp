// LIST and LISTEXT text to a table of fields.
#include "list_reader.h"

#include <set>

#include "text_lines.h"

namespace datastore {
namespace {

// TAB is never the second byte of a double-byte character, so a plain split is safe.
std::vector<std::string> splitFields(std::string_view line) {
  std::vector<std::string> fields;
  std::size_t start = 0;
  while (true) {
    std::size_t tab = line.find('\t', start);
    fields.emplace_back(line.substr(start, tab == std::string_view::npos ? tab : tab - start));
    if (tab == std::string_view::npos) return fields;
    start = tab + 1;
  }
}

std::vector<std::string> columnNames(std::string_view line) {
  std::vector<std::string> names = splitFields(line);
  std::set<std::string> seen;
  for (std::string& name : names)
    if (!seen.insert(name).second) name.clear();
  return names;
}

}  // namespace

ListTable parseList(std::string_view text, bool withNames) {
  ListTable table;
  bool headerRead = !withNames;
  forEachLine(text, [&](std::string_view line) {
    if (line.empty()) return;
    if (!headerRead) {
      table.names = columnNames(line);
      headerRead = true;
      return;
    }
    table.records.push_back(splitFields(line));
  });
  return table;
}

}  // namespace datastore
