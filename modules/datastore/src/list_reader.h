// The LIST and LISTEXT readers' text side: a table of text fields, no object touched.
//
// LIST: one record per line (CR LF or LF), fields separated by TAB, empty lines skipped.
// LISTEXT: the same, and its first non-empty line names the fields by position.
#pragma once
#include <string>
#include <string_view>
#include <vector>

namespace datastore {

struct ListTable {
  // LISTEXT: the name of each column; "" leaves a column nameless (an empty header
  // field, or one repeating an earlier name, so that no field of a record is lost).
  std::vector<std::string> names;
  std::vector<std::vector<std::string>> records;
};

// withNames: the text is LISTEXT. Never fails.
ListTable parseList(std::string_view text, bool withNames);

}  // namespace datastore
