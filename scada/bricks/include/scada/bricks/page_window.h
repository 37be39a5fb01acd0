// What a brick uses of the page window it lives in. The SCADA page window implements it;
// brick tests use the recording double in testsupport/. Platform-neutral: handles are the
// window layer's ints, texts are GBK.
#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

class YUB_IEntry;
class YUB_Container;
class ScadaBrick;
class ScadaBrick_Combination;

namespace scada {

struct ScreenPoint {
  int x = 0, y = 0;
};

// The first control id of each window kind, by brick type code; 0 for codes that do not
// take an id from the page window (statics, drawn bricks).
constexpr int ctrlIdBase(int typeCode) {
  switch (typeCode) {
    case 5: return 1000;     // HTML
    case 6: return 3000;     // Button
    case 8: return 4000;     // Edit
    case 9: return 6000;     // ListBox
    case 10: return 5000;    // ComboBox
    case 11: return 2000;    // TabCtrl
    case 12: return 11000;   // ScrollBar
    case 13: return 7000;    // SliderCtrl
    case 14: return 9000;    // ProgressCtrl
    case 15: return 12000;   // TreeCtrl
    case 16:                 // ScadaWnd
    case 17: return 13000;   // GoWnd
    default: return 0;
  }
}

class PageWindow {
public:
  virtual ~PageWindow() = default;
  // The owner (a nested-page brick) lets go of the window: it goes now, or, while a run of
  // its own page is on the stack (a script of that page waiting in a modal loop in which
  // the owner's page deleted the brick), once the outermost run has returned.
  virtual void letGo() noexcept { delete this; }

  // The window every control of the page is a child of; 0 while the window does not exist.
  virtual int32_t windowHandle() const = 0;
  // True in design mode: controls are then created with WS_DISABLED.
  virtual bool designMode() const = 0;
  // The object of the page's script variables (group bricks look text sons up in it).
  virtual YUB_Container* pageContext() = 0;
  // The page's root group brick, "$$I".
  virtual ScadaBrick_Combination* rootGroup() = 0;
  // The page window's script face (given out by the nested-page brick's "getScadaWnd").
  virtual YUB_IEntry* scriptFace() = 0;

  // True when the window has a direct child window with the id.
  virtual bool hasChildWithId(int id) const = 0;
  // The first id counting up from `base` that no direct child window has. A window that
  // keeps its children's ids answers without trying the ids one by one (a page of controls
  // asks once per control).
  virtual int firstFreeChildId(int base) const {
    int id = base;
    while (hasChildWithId(id)) ++id;
    return id;
  }
  // The first id from the type code's base (ctrlIdBase) that no child window has; 0 for a
  // code without a base, without searching.
  virtual int newCtrlId(int typeCode) const {
    int base = ctrlIdBase(typeCode);
    return base == 0 ? 0 : firstFreeChildId(base);
  }
  // A client point in screen coordinates; unchanged without a window.
  virtual ScreenPoint clientToScreen(ScreenPoint client) const = 0;

  // Places a brick made by a design tool at (x, y) with the tool frame (a common border
  // of colour 0xFF0000, alpha 255).
  virtual void initToolBrickFrame(int x, ScadaBrick* brick, int y) = 0;
  // Runs the event script `eventName` of `target` (a brick's property object or a window's
  // face) in this page window's runner (the "onClick" fallback sends the target's "archor"
  // text to the host); true when something ran. A brick that fires an event of a page it
  // holds (a nested page's "onLoad") asks that page, which runs it in its own runner.
  virtual bool fireBrickEvent(std::string_view eventName, YUB_IEntry* target) = 0;
  // Posts a control notification (WM_COMMAND id, code, source window) to this window: it
  // is handled after the current call returns, as if the control had sent it.
  virtual void postCommand(int id, int code, int32_t source) = 0;
  // A web view of the page asks for a new window on `address` (GBK); `userInitiated` when
  // a user's click asked for it.
  virtual void requestNewWindow(std::string_view address, bool userInitiated) = 0;

  // A page window to be nested in this one (the nested-page brick owns it): no window
  // until createWnd.
  virtual std::unique_ptr<PageWindow> newInnerPage() = 0;
  // Creates the window as a child of `parent` with the id and style (WS_ words).
  virtual bool createWnd(int32_t parent, int id, uint32_t style) = 0;
  // Loads a page file (null: an empty page) into the window with an optional context
  // object (its entries copied).
  virtual bool loadPage(const char* file, YUB_IEntry* context) = 0;
  // The page file the window is loading or loaded last, as it was given; empty before a
  // load and for an empty page.
  virtual std::string pageFile() const { return {}; }
  // The page window this one is nested in (the one whose newInnerPage made it); null for a
  // page of its own. Nested pages walk this chain to refuse nesting a page in itself.
  virtual PageWindow* outerPage() const { return nullptr; }
  // The brick, with every brick below it, is leaving the page's tree (a script's "delete",
  // say) and may end at once: the window lets go of every pointer it keeps to them. Told
  // while all of them still live.
  virtual void brickLeaving(ScadaBrick* /*brick*/) noexcept {}
};

}  // namespace scada
