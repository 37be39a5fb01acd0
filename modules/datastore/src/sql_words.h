// The leading keywords of a statement's text, which tell what kind of statement it is.
#pragma once
#include <cctype>
#include <string>
#include <string_view>

namespace datastore::sql {

// The statement's first `count` keywords, in capitals, each after blanks and comments;
// joined by single blanks. Stops at the first character that is no letter.
inline std::string leadingKeywords(std::string_view text, int count = 1) {
  std::string out;
  std::size_t i = 0;
  for (int n = 0; n < count; ++n) {
    while (i < text.size()) {
      if (std::isspace(static_cast<unsigned char>(text[i]))) {
        ++i;
      } else if (text.substr(i, 2) == "--") {
        std::size_t end = text.find('\n', i);
        i = end == std::string_view::npos ? text.size() : end + 1;
      } else if (text.substr(i, 2) == "/*") {
        std::size_t end = text.find("*/", i + 2);
        i = end == std::string_view::npos ? text.size() : end + 2;
      } else {
        break;
      }
    }
    std::string word;
    while (i < text.size() && std::isalpha(static_cast<unsigned char>(text[i])))
      word += static_cast<char>(std::toupper(static_cast<unsigned char>(text[i++])));
    if (word.empty()) break;
    if (!out.empty()) out += ' ';
    out += word;
  }
  return out;
}

}  // namespace datastore::sql
