// Reading a command value as pages receive it: a text, or a command object whose "cmd",
// "note" and "post" (form data) members are texts (a missing member reads as "").
// References are followed first.
#pragma once
#include <string>

#include "objmodel/value.h"
#include "pages/page.h"

namespace browser {

struct CommandParts {
  std::string cmd;
  std::string note;
  std::string post;
};

// False when the value holds neither a text nor an object.
bool readCommand(YUB_X& value, CommandParts& out);

// The kind a command text asks for, by its scheme in any ASCII letter case: "http:",
// "file:", "https:", "ldl:" HTML; "edit:" text; "SCADA:" SCADA; anything else none.
PageKind kindOfCommand(const std::string& text);

// The part of a command after its first n bytes ("" when it is shorter).
std::string commandTail(const std::string& text, std::size_t n);

}  // namespace browser
