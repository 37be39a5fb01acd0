// A bar that shows a SCADA page as a toolbar (the browser's menu bar, main bar and
// navigation bar, the page editor's tool box). The bar owns a SCADA window object
// ("SCADA::newScadaObj"), makes its window the bar's child (id 100), keeps it filling the
// bar and hands the page a few variables. It is also script-visible: pages get it as
// `$$scadaWndParent` and may call "createWnd", "modifyStyle", "getWndHandle", "redrawWnd" and
// "loadScadaFile" on it. It answers no "delete": its owner (the frame) destroys it. GUI
// thread only.
#pragma once
#include <cstdint>
#include <string>

#include "gui/window.h"
#include "objmodel/abi.h"
#include "objmodel/value.h"

namespace hostgui {

class ToolbarSCADA final : public YUB_IEntry, private gui::WindowEvents {
public:
  // The id the SCADA window has inside its bar.
  static constexpr int kScadaWindowId = 100;

  // How the SCADA window takes the bar: the whole bar, drawn over an unerased background
  // (the browser's bars); or, as a dialog bar (the page editor's tool box), the bar less a
  // strip of kDialogBarStrip pixels chosen by the style (dialogBarPageRect), over the bar's
  // own erased background.
  enum class Fill { whole, dialogBar };
  static constexpr int kDialogBarStrip = 10;
  // The page's place in a dialog bar of that style and client size: the strip at the top
  // when the style has any bit of 0xAA00, else at the left for any bit of 0x5500, else none.
  static gui::WindowRect dialogBarPageRect(uint32_t style, int width, int height);

  // Makes the SCADA window object; without a runtime or SCADA module it stays none and
  // every window call is skipped.
  explicit ToolbarSCADA(Fill fill = Fill::whole);
  // Releases the values (the window object goes back to the runtime), then destroys the
  // bar's window.
  ~ToolbarSCADA();
  ToolbarSCADA(const ToolbarSCADA&) = delete;
  ToolbarSCADA& operator=(const ToolbarSCADA&) = delete;

  // The script face: the five names compared exactly, in this order; any other is refused.
  uint8_t entry(YUB_CallRecord* record) noexcept override;

  // Creates the bar's window as a child of `parent` (a live window handle; anything else
  // makes nothing) with the style and id, shown, unless it has one already; then the
  // SCADA window is made its child and `pageFile`, when set, is loaded. True when the bar
  // has a window afterwards.
  bool create(int32_t parent, uint32_t style, int32_t id);
  // Loads a page into the SCADA window with a fresh empty context (so the page gets no
  // `$$main`), sets the page variables and sends the window "doEvent"(itself, "onLoad").
  // True when the window's "loadScadaFile" answered a non-zero result.
  bool loadScadaFile(const std::string& path);
  // Makes the page variables a container holding `$$scadaWndParent` (this bar's face), then
  // sends the SCADA window "setContextVar" with each member's name and value, in order.
  void setPageVars();
  // Takes the style bits `remove` away and adds `add`: WS_VISIBLE and WS_DISABLED act on
  // the window, the other bits are kept with it.
  void modifyStyle(uint32_t remove, uint32_t add);

  int32_t windowHandle() const { return window_.handle(); }
  // The style kept, WS_VISIBLE and WS_DISABLED following the window's own flags.
  uint32_t style() const;
  YUB_X& scadaWindow() { return scadaWnd_; }

  // The page loaded when the window is created; empty unless set before.
  std::string pageFile;

private:
  void onSize(int width, int height) override;

  uint8_t methodCreateWnd(YUB_CallRecord* r);
  uint8_t methodModifyStyle(YUB_CallRecord* r);
  uint8_t methodGetWndHandle(YUB_CallRecord* r);
  uint8_t methodRedrawWnd(YUB_CallRecord* r);
  uint8_t methodLoadScadaFile(YUB_CallRecord* r);

  Fill fill_;
  gui::Window window_;
  uint32_t style_ = 0;
  YUB_X pageVars_;
  YUB_X scadaWnd_;
};

}  // namespace hostgui
