// The "SCADA::" and "GDI::" names and the module's name table.
#include "scada_module.h"

#include <cstring>
#include <new>
#include <string>

#include "scada/graphics/factories.h"
#include "gui/web_view.h"
#include "objmodel/container.h"
#include "objmodel/module_protocol.h"
#include "objmodel/named_call.h"
#include "objmodel/stubs.h"
#include "platform/life_cycle.h"
#include "scada/bricks/brick.h"
#include "scada/bricks/text_brick.h"
#include "scada/window/cwnd_scada.h"
#include "scada/window/design_methods.h"
#include "scada/window/dlg_scada.h"
#include "scada/window/kept_windows.h"
#include "scada/window/work_thread.h"

namespace {

uint8_t queryLogicModules(YUB_IEntry*, YUB_CallRecord* r) noexcept {
  return objmodel::answerLogicModules(r, {"SCADA", "GDI"});
}

uint8_t getDirectCallInfo(YUB_IEntry* self, YUB_CallRecord* r) noexcept {
  return objmodel::answerDirectCallInfo(self, &YUB_Module_SCADA::getCallTable(), r);
}

// Factory rules: no argument; without a result value nothing is made; else the object goes
// into the result (counted) and into the runtime's life-cycle list.
template <class Made>
uint8_t makeObject(YUB_IEntry*, YUB_CallRecord* r) noexcept {
  if (!objmodel::argcIs(r, 0)) return 0;
  if (r->result == nullptr) return 1;
  Made* made = new (std::nothrow) Made();
  if (made == nullptr) return 0;
  r->result->setObject(static_cast<YUB_IEntry*>(made));
  objmodel::sendRuntime_putObjIntoLC(r->result);
  return 1;
}

// The handler of a "GDI::" name from the graphics library's factories, which answer every
// "GDI::" name of the table (the module's tests check each row has its handler).
YUB_Handler graphicsFactory(const char* name) noexcept {
  for (const objmodel::NamedHandler& row : graphics::factoryRows())
    if (std::strcmp(row.name, name) == 0) return row.handler;
  return nullptr;
}

// "SCADA::doModal" (path [, object]): the page run modally; int 1 after OK, else 0. Without
// an object a new empty one takes the (unread) output.
uint8_t doModal(YUB_IEntry*, YUB_CallRecord* r) noexcept {
  if (r->argc != 1 && r->argc != 2) return 0;
  YUB_X* pathArg = objmodel::argAt(r, 0);
  YUB_IX* path = pathArg != nullptr ? pathArg->deref() : nullptr;
  std::string file;
  if (path == nullptr || !path->isString() || path->getString(file) != 1) return 0;
  YUB_X own;
  YUB_IEntry* object = nullptr;
  if (r->argc == 2) {
    YUB_X* arg = objmodel::argAt(r, 1);
    YUB_IX* value = arg != nullptr ? arg->deref() : nullptr;
    object = value != nullptr ? value->getObject() : nullptr;
    if (object == nullptr) return 0;
    // Counted for the call: while the dialog is up other threads' scripts run, and one may
    // let go of the variable the argument refers to.
    own.setObject(object);
  } else {
    if (objmodel::sendUtil_newObject(&own) != 1 || own.getObject() == nullptr) return 0;
    object = own.getObject();
  }
  int result = scada::doModal(file, object);
  if (r->result != nullptr) r->result->setInt(result);
  return 1;
}

// The runtime's end, before it frees any window: every worker of every window is stopped at
// once, within one grace period for all (the windows' own stops then wait for none).
void stopEveryWorker() { yub_WorkThread::stopAllRunsOnce(yub_WorkThread::kEndGrace); }

}  // namespace

YUB_Module_SCADA::YUB_Module_SCADA() noexcept
    : programEnd_(yub_WorkThread::cancelRunsAtProgramEnd()) {
  gui::useQtWebViewOnDemand();
  platform::addRuntimeEndStep(&stopEveryWorker);
}

YUB_Module_SCADA::~YUB_Module_SCADA() {
  platform::removeRuntimeEndStep(&stopEveryWorker);
  programEnd_.reset();
  yub_WorkThread::endAllRuns();
  // Windows whose last "delete" a stopped worker could not hand over go now, while the
  // module's code is still there.
  scada::freeKeptWindows(true);
}

const YUB_Container& YUB_Module_SCADA::getCallTable() noexcept {
  static const objmodel::NamedHandler rows[] = {
      {"PhyModule::queryLogicModules", &queryLogicModules},
      {"Runtime::getDirectCallInfo", &getDirectCallInfo},
      {"SCADA::newScadaObj", &makeObject<CwndSCADA>},
      {"SCADA::newScadaWnd", &makeObject<CwndSCADA>},
      {"SCADA::newScadaDlg", &makeObject<dlgScada>},
      {"SCADA::newScadaBrick", &makeObject<ScadaBrick>},
      {"SCADA::newScadaBrick_Text", &makeObject<ScadaBrick_Text>},
      {"SCADA::getCurTool", &scada::design::getCurTool},
      {"SCADA::setCurTool", &scada::design::setCurTool},
      {"GDI::newColor", graphicsFactory("GDI::newColor")},
      {"GDI::newGraphics", graphicsFactory("GDI::newGraphics")},
      {"GDI::newMemGraphics", graphicsFactory("GDI::newMemGraphics")},
      {"GDI::newPen", graphicsFactory("GDI::newPen")},
      {"GDI::newImage", graphicsFactory("GDI::newImage")},
      {"GDI::newSolidBrush", graphicsFactory("GDI::newSolidBrush")},
      {"GDI::newHatchBrush", graphicsFactory("GDI::newHatchBrush")},
      {"GDI::newFont", graphicsFactory("GDI::newFont")},
      {"GDI::newTextureBrush", graphicsFactory("GDI::newTextureBrush")},
      {"GDI::newLinearGradientBrush", graphicsFactory("GDI::newLinearGradientBrush")},
      {"GDI::newMatrix", graphicsFactory("GDI::newMatrix")},
      {"GDI::newPoint", graphicsFactory("GDI::newPoint")},
      {"GDI::newRect", graphicsFactory("GDI::newRect")},
      {"SCADA::doModal", &doModal},
      {"GDI::newDirectImage", graphicsFactory("GDI::newDirectImage")},
  };
  static_assert(std::size(rows) == 24);
  static const objmodel::NameTable table(rows);
  return *table.get();
}

uint8_t YUB_Module_SCADA::entry(YUB_CallRecord* record) noexcept {
  return objmodel::dispatchByName(this, &getCallTable(), record);
}
