// The kind a command's scheme asks for.
#include "browser/base/command_text.h"

#include "browser/base/text_match.h"

namespace browser {

PageKind kindOfCommand(const std::string& text) {
  static constexpr struct {
    const char* scheme;
    PageKind kind;
  } kSchemes[] = {{"http:", kPageHtml},  {"file:", kPageHtml},  {"https:", kPageHtml},
                  {"ldl:", kPageHtml},   {"edit:", kPageText},  {"SCADA:", kPageScada}};
  for (const auto& row : kSchemes)
    if (startsWithNoCase(text, row.scheme)) return row.kind;
  return kPageNone;
}

// For example commandTail("edit:x", 5) is "x"; n equal to the size or more gives "".
std::string commandTail(const std::string& text, std::size_t n) {
  return text.size() > n ? text.substr(n) : std::string();
}

}  // namespace browser
