// Command values as pages read them.
#include "browser/pages/command_value.h"

#include "objmodel/proxies.h"
#include "browser/base/text_match.h"

namespace browser {

// Clearing first means a false return, or a member the object lacks, leaves "" in every part.
bool readCommand(YUB_X& value, CommandParts& out) {
  out = CommandParts{};
  YUB_IX* held = value.deref();
  if (held == nullptr) return false;
  // A plain text is the whole command; note and post stay empty.
  if (held->isString()) return held->getString(out.cmd), true;
  if (!held->isObject()) return false;
  Wrapper_YUB_IContainer command(*held);
  command.getString("cmd", out.cmd);
  command.getString("note", out.note);
  command.getString("post", out.post);
  return true;
}

}  // namespace browser
