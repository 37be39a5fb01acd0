#include "scada/window/routing.h"

#include <strings.h>

#include <string>

namespace scada {

int foldCtrlId(int id) {
  for (int base : {1000, 2000, 3000, 4000, 6000})
    if (id >= base && id < base + 1000) return base;
  return id;
}

namespace {

bool startsWithNoCase(std::string_view text, std::string_view prefix) {
  return text.size() >= prefix.size() &&
         ::strncasecmp(text.data(), prefix.data(), prefix.size()) == 0;
}

}  // namespace

NewWindowDecision decideNewWindow(std::string_view address, int flags) {
  if (startsWithNoCase(address, "http") && flags == 5) return {};
  NewWindowDecision decision;
  decision.cancel = true;
  // Only page addresses reach the host: a web page may not name a command that starts
  // programs or touches files.
  for (std::string_view scheme : {"http:", "https:", "ldl:", "edit:", "SCADA:"})
    if (startsWithNoCase(address, scheme)) decision.forward = true;
  return decision;
}

}  // namespace scada
