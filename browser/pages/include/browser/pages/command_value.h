// Reading a command value as pages receive it: a text, or a command object whose "cmd",
// "note" and "post" (form data) members are texts (a missing member reads as "").
// References are followed first. The page kinds and a command's scheme: base/command_text.h.
#pragma once
#include <string>

#include "browser/base/command_text.h"
#include "objmodel/value.h"
#include "browser/pages/page.h"

namespace browser {

struct CommandParts {
  std::string cmd;
  std::string note;
  std::string post;
};

// False when the value holds neither a text nor an object.
bool readCommand(YUB_X& value, CommandParts& out);

}  // namespace browser
