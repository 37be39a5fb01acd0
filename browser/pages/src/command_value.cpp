// Command values as pages read them, and the kind a scheme asks for.
#include "pages/command_value.h"

#include "objmodel/proxies.h"
#include "base/text_match.h"

namespace browser {

bool readCommand(YUB_X& value, CommandParts& out) {
  out = CommandParts{};
  YUB_IX* held = value.deref();
  if (held == nullptr) return false;
  if (held->isString()) return held->getString(out.cmd), true;
  if (!held->isObject()) return false;
  Wrapper_YUB_IContainer command(*held);
  command.getString("cmd", out.cmd);
  command.getString("note", out.note);
  command.getString("post", out.post);
  return true;
}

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

std::string commandTail(const std::string& text, std::size_t n) {
  return text.size() > n ? text.substr(n) : std::string();
}

}  // namespace browser
