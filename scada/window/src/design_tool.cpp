#include "scada/window/design_tool.h"

#include <strings.h>

#include <atomic>
#include <string>

namespace scada {
namespace {

// Written by the UI thread and read by any window's handlers: an atomic, so a read never
// sees a torn or stale value.
std::atomic<int32_t> gTool{kToolNone};

constexpr const char* kNames[kToolCount] = {
    "none",   "brick",    "line",     "lineHorz",     "lineVert",    "text",
    "edit",   "button",   "checkBox", "groupBox",     "static",      "listBox",
    "comboBox", "checkListBox", "combination", "HTML", "go",       "bezier",
    "arc",
};

}  // namespace

int32_t currentTool() { return gTool.load(); }

void setCurrentTool(int32_t code) { gTool.store(code); }

int32_t toolCodeOf(std::string_view name) {
  std::string text(name);
  for (int32_t code = 0; code < kToolCount; ++code)
    if (::strcasecmp(kNames[code], text.c_str()) == 0) return code;
  return kToolNone;
}

const char* toolNameOf(int32_t code) {
  return code >= 0 && code < kToolCount ? kNames[code] : kNames[kToolNone];
}

}  // namespace scada
