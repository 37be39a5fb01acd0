// A page window as the page editor's canvas: the design flag and what it works on (placing,
// selecting, dragging, nudging, resizing, deleting and cloning bricks, the status text, the
// property page and the design sections). It keeps its own state and reaches its page window
// only through DesignSurface, so it runs without a window too.
#pragma once
#include <cstdint>
#include <string>

#include "gui/geometry.h"
#include "gui/window.h"
#include "objmodel/value.h"

class ScadaBrick;
class ScadaBrick_Combination;

namespace scada {

class PageInput;
class PageWindow;

// What design mode needs of the page window it works in.
class DesignSurface {
public:
  // The page as the bricks know it (their tool creators and builds take it).
  virtual PageWindow& designedPage() = 0;
  // The page context's entries (an object made when there is none).
  virtual bool getContextEntry(const char* name, YUB_X* out) = 0;
  virtual bool setContextEntry(const char* name, YUB_X* value) = 0;
  virtual YUB_X& contextValue() = 0;
  // Repaint, and the root laid out again after a brick was rebuilt.
  virtual void redraw() = 0;
  virtual void relayout() = 0;
  // The window's tool tip, keyboard focus, mouse capture and cursor.
  virtual void hideTip() = 0;
  virtual void takeFocus() = 0;
  virtual void captureMouse() = 0;
  virtual void releaseMouse() = 0;
  virtual bool holdsMouse() = 0;
  virtual void showCursor(int32_t handle) = 0;
  // Counts page loads, and whether the page still runs scripts: a modal property page lets
  // the page change meanwhile.
  virtual uint64_t pageGeneration() const = 0;
  virtual bool pageStopped() const = 0;
  // Runs a brick's property page modally: `page` the editor page's path under the web root,
  // `edited` what the page gets as "$$editObj"; true when it ended with OK, `echo` then
  // holding its "$$echoProps". The page window runs it in its modal dialog.
  virtual bool runPropertyPage(const std::string& page, YUB_X& edited, YUB_X& echo) = 0;

protected:
  ~DesignSurface() = default;
};

class PageDesign {
public:
  PageDesign(DesignSurface& surface, ScadaBrick_Combination& root, PageInput& input)
      : surface_(surface), root_(root), input_(input) {}
  PageDesign(const PageDesign&) = delete;
  PageDesign& operator=(const PageDesign&) = delete;

  bool on() const { return on_ != 0; }
  // Nothing is redrawn or re-created.
  void setOn(bool on) { on_ = on ? 1 : 0; }

  // The brick type a design tool makes; -1 for none.
  static int32_t typeOfTool(int32_t tool);
  // "$brick" with the smallest N the context has no entry for.
  std::string newBrickName();
  // The brick named and made a son of the root; the context gets the name for it.
  bool addBrickToRoot(ScadaBrick* brick, const std::string& name);
  // Erases every context entry holding the brick, its face or its property object.
  bool eraseContextRefs(ScadaBrick* brick);
  // The brick the design keys work on (PageInput::current).
  ScadaBrick* currentBrick() const;
  // The current brick (never the root) out of the tree and the context, then ended.
  void deleteCurBrick();
  // The current brick moved or resized by d pixels, as a drag of its body or of its
  // bottom-right handle (its locks apply).
  void nudgeCurBrick(int dx, int dy, bool resize);
  // The current brick's geometry to the host's status bar ($$main "setStatusbarText").
  void showBrickStatus();
  // A text to the host's status bar; nothing without a host object.
  void showStatusText(const std::string& text);
  // The brick's property editor page in a modal dialog; OK with "$$echoProps" rebuilds it.
  // The page reaches the brick through a face that answers 0 once the brick has gone (its
  // timers and other threads run while the dialog is up); OK then changes nothing and the
  // host's status bar says why. False without a brick.
  bool editBrickProps(ScadaBrick* brick);
  // A copy of the current brick (never the root) as a new son of the root; design mode only.
  bool cloneCurObj();
  // The page's design section and a template page's, lines ending in CR LF.
  std::string designCode();
  std::string templateDesignCode();
  // Mouse and keys in design mode; false (nothing done) outside it. keyNow reads the live
  // Shift and Ctrl state.
  bool mouse(gui::MouseAction action, int button, gui::WindowPoint at);
  bool key(int virtualKey, bool shift, bool ctrl);
  bool keyNow(int virtualKey);

private:
  void beginBrickDrag(int x, int y);

  DesignSurface& surface_;
  ScadaBrick_Combination& root_;
  PageInput& input_;
  uint8_t on_ = 0;
};

}  // namespace scada
