// The page window's paint: white (unless transparent), "onPaintBgn", the bricks, the
// design-mode focus rectangle, "onPaint", all into the back buffer the adapter shows.
#include "gui/dc.h"
#include "gui/dc_handle.h"
#include "objmodel/stubs.h"
#include "page_values.h"
#include "scada/window/cwnd_scada.h"

using scada::values::memberText;
using scada::values::objectOf;
using scada::values::send;

void CwndSCADA::runEventWithGraph(const char* name, int32_t dcHandle) {
  if (design_.on()) return;
  std::string script;
  if (!memberText(objectOf(eventProcs_), name, script)) return;
  // A graphics object on this paint's DC (none until "GDI::newGraphics" exists); it
  // draws nothing once the paint has ended, whoever keeps it.
  YUB_X graph;
  objmodel::sendGDI_newGraphics(dcHandle, &graph);
  YUB_X runner(runner_);  // the variable leaves the runner it was set on
  setRunnerExternVar("$$scadaWndGraph", &graph);
  graph.clear();
  runScriptText(script.c_str());
  YUB_X key("$$scadaWndGraph");
  send(runner, "eraseExternVar", nullptr, {&key});
}

bool CwndSCADA::paintPage(gui::Dc& dc, int width, int height) {
  if (stopped()) return true;
  RunScope scope(this, kPaintWait);
  if (!scope.entered()) return false;
  gui::ScopedDcHandle handle(dc);
  const gui::Rect client{0, 0, width, height};
  if (bgnTransparent_ == 0)
    dc.fillArgb(gui::RectF{0, 0, double(width), double(height)}, 0xFFFFFFFF);
  runEventWithGraph("onPaintBgn", handle.id());
  if (stopped()) return true;  // the script ended the window: nothing more to paint
  root_.paint(dc);
  if (design_.on()) dc.drawFocusRect(client);
  runEventWithGraph("onPaint", handle.id());
  return true;
}
