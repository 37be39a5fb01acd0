// A module library answering the namespace "GDI" with the graphics factories alone, so the
// tests and the benchmark can mount it in the real runtime: objects that make new objects
// ("copy", "getNoneTransparentArea", ...) reach the factories through the runtime as they
// will in the SCADA module.
#include "graphics/factories.h"
#include "objmodel/container.h"
#include "objmodel/module_export.h"

namespace {

uint8_t queryLogicModules(YUB_IEntry*, YUB_CallRecord* r) noexcept {
  return objmodel::answerLogicModules(r, {"GDI"});
}

const YUB_Container* callTable() noexcept;

uint8_t getDirectCallInfo(YUB_IEntry* self, YUB_CallRecord* r) noexcept {
  return objmodel::answerDirectCallInfo(self, callTable(), r);
}

const YUB_Container* callTable() noexcept {
  static YUB_Container table;
  static const bool filled = [] {
    table.registerMethod("PhyModule::queryLogicModules", queryLogicModules);
    table.registerMethod("Runtime::getDirectCallInfo", getDirectCallInfo);
    graphics::registerFactories(table);
    return true;
  }();
  (void)filled;
  return &table;
}

class GdiFixtureModule final : public YUB_IEntry {
public:
  uint8_t entry(YUB_CallRecord* r) noexcept override {
    return objmodel::dispatchByName(this, callTable(), r);
  }
};

}  // namespace

YUB_MODULE_EXPORTS(GdiFixtureModule)
