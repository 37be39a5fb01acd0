// A test module answering "GDI::newGraphics" alone: its result is the device-context handle
// it was given when that handle names a live DC at the time of the call, else -1. The page
// window tests mount it before the SCADA module to see which DC a paint hands to scripts.
#include "gui/dc_handle.h"
#include "objmodel/container.h"
#include "objmodel/module_export.h"
#include "objmodel/module_protocol.h"

namespace {

const YUB_Container* callTable() noexcept;

uint8_t queryLogicModules(YUB_IEntry*, YUB_CallRecord* r) noexcept {
  return objmodel::answerLogicModules(r, {"GDI"});
}

uint8_t getDirectCallInfo(YUB_IEntry* self, YUB_CallRecord* r) noexcept {
  return objmodel::answerDirectCallInfo(self, callTable(), r);
}

uint8_t newGraphics(YUB_IEntry*, YUB_CallRecord* r) noexcept {
  int32_t handle = 0;
  if (r->argc != 1 || r->argv[0] == nullptr || !r->argv[0]->getInt(handle)) return 0;
  if (r->result != nullptr) r->result->setInt(gui::dcFromHandle(handle) != nullptr ? handle : -1);
  return 1;
}

const YUB_Container* callTable() noexcept {
  static YUB_Container table;
  static const bool filled = [] {
    table.registerMethod("PhyModule::queryLogicModules", queryLogicModules);
    table.registerMethod("Runtime::getDirectCallInfo", getDirectCallInfo);
    table.registerMethod("GDI::newGraphics", newGraphics);
    return true;
  }();
  (void)filled;
  return &table;
}

class GdiProbeModule final : public YUB_IEntry {
public:
  uint8_t entry(YUB_CallRecord* r) noexcept override {
    return objmodel::dispatchByName(this, callTable(), r);
  }
};

}  // namespace

YUB_MODULE_EXPORTS(GdiProbeModule)
