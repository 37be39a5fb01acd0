/*
 * Script-callable design-mode handlers for the page window. Each returns 1 when it handles the
 * call and 0 when it refuses it, and answers text through the record's result. The current tool is
 * one process-wide code, converted to and from its name.
 */
#include "scada/window/design_methods.h"

#include <string>

#include "objmodel/named_call.h"
#include "scada/window/cwnd_scada.h"
#include "scada/window/design_tool.h"

namespace scada::design {
namespace {

CwndSCADA* windowOf(YUB_IEntry* self) { return static_cast<CwndSCADA*>(self); }

void putText(YUB_CallRecord* r, const std::string& text) {
  // Without a result slot the text is dropped, yet the call still counts as handled.
  if (r->result != nullptr) r->result->setString(text.c_str());
}

}  // namespace

uint8_t cloneCurObj(YUB_IEntry* self, YUB_CallRecord*) noexcept {
  return windowOf(self)->design().cloneCurObj() ? 1 : 0;
}

uint8_t setCurTool(YUB_IEntry*, YUB_CallRecord* r) noexcept {
  YUB_X* arg = objmodel::argcIs(r, 1) ? objmodel::argAt(r, 0) : nullptr;
  YUB_IX* value = arg != nullptr ? arg->deref() : nullptr;
  std::string name;
  // The name is matched without regard to case, and an unknown name selects kToolNone instead of
  // refusing.
  if (value == nullptr || !value->isString() || value->getString(name) != 1) return 0;
  setCurrentTool(toolCodeOf(name));
  return 1;
}

uint8_t getDesignCode(YUB_IEntry* self, YUB_CallRecord* r) noexcept {
  if (!objmodel::argcIs(r, 0)) return 0;
  putText(r, windowOf(self)->design().designCode());
  return 1;
}

uint8_t getTemplateDesignCode(YUB_IEntry* self, YUB_CallRecord* r) noexcept {
  if (!objmodel::argcIs(r, 0)) return 0;
  putText(r, windowOf(self)->design().templateDesignCode());
  return 1;
}

uint8_t getCurTool(YUB_IEntry*, YUB_CallRecord* r) noexcept {
  // A code outside the tool table reads back as "none".
  putText(r, toolNameOf(currentTool()));
  return 1;
}

}  // namespace scada::design
