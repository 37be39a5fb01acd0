// The tool box (dlgbarScada): the SCADA page "/system/scadaLib/scadaToolBox.sca" from which
// the designer picks the drawing tool, shown in a dialog bar (the browser's SCADA toolbar bar
// with the dialog-bar layout: style 0x0800, so the page sits 10 pixels below the bar's top).
// The page gets its bar as `$$scadaWndParent`, runs "onLoad", and only then gets the frame's
// `$$main`. GUI thread only.
#pragma once
#include <cstdint>

#include "gui/window.h"
#include "host/screen/toolbar_scada.h"
#include "objmodel/abi.h"

class QWidget;

namespace pageeditor {

inline constexpr char kToolBoxPage[] = "/system/scadaLib/scadaToolBox.sca";

class ToolBox final : private gui::WindowEvents {
public:
  static constexpr int kBarId = 1003;
  static constexpr uint32_t kBarStyle = 0x0800;

  // Makes the holder window, the bar filling it and the bar's SCADA window; loads the page
  // and hands it `mainFace` (may be null; must outlive the box).
  explicit ToolBox(YUB_IEntry* mainFace);
  ~ToolBox();
  ToolBox(const ToolBox&) = delete;
  ToolBox& operator=(const ToolBox&) = delete;

  // The holder's widget, for the dock to take.
  QWidget* widget() const;
  hostgui::ToolbarSCADA& bar() { return bar_; }

private:
  void onSize(int width, int height) override;

  gui::Window holder_;
  hostgui::ToolbarSCADA bar_{hostgui::ToolbarSCADA::Fill::dialogBar};
};

}  // namespace pageeditor
