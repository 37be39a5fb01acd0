// ScadaBrick_BasicWndComponent: the second base of the window bricks that show a native
// control with a text, a font and window-style flags (Button, Static, Edit, ListBox,
// ComboBox). It keeps the font, names the kind's style flags for the design text and the
// property editor, and answers the script methods all of them share. The brick kinds derive
// from ScadaBrick first and from this class second.
#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/long_work.h"
#include "gui/control.h"
#include "objmodel/abi.h"
#include "objmodel/value.h"
#include "scada/bricks/brick.h"
#include "scada/bricks/owned_control.h"
#include "scada/bricks/records/font.h"

class YUB_Container;
class scadaStyleTable;
namespace scada {
class PageWindow;
}

class ScadaBrick_BasicWndComponent {
public:
  ScadaBrick_BasicWndComponent() = default;
  ScadaBrick_BasicWndComponent(const ScadaBrick_BasicWndComponent&) = delete;
  ScadaBrick_BasicWndComponent& operator=(const ScadaBrick_BasicWndComponent&) = delete;
  virtual ~ScadaBrick_BasicWndComponent();

  // The kind's style-flag names; null when it has none.
  virtual const scadaStyleTable* styleTable() const { return nullptr; }
  virtual const scadaStyleTable* extStyleTable() const { return nullptr; }
  // Replaces the font by the bricks' default font (never fitted to the window).
  virtual void defaultFont();
  // A new font read from the "font" property's value; the default font when the brick has
  // none (null).
  void readFontOrDefault(const YUB_X* value);
  // The kind's control window; handle 0 when it has none.
  virtual gui::Control childControl() const = 0;
  // The control id of the window, 0 without one.
  virtual int32_t getCtrlId();
  // The window's property texts: a style-flag name of the kind (any case) as "1"/"0" by the
  // field match, "text", the font's values (empty without a font) and "initVisible".
  // False for any other name.
  virtual bool getPropText(const char* propName, std::string& out);

  // The window text, whole; empty without a window.
  std::string windowText() const;
  // What the design text writes of the control: its style words and its text. Without a
  // window (a page window that has none, such as one a console script loads) the words the
  // brick was built with and the object's "text", so such a page writes what it holds.
  virtual scada_wnd::StyleWords heldWords() const {
    return {childControl().style(), childControl().exStyle()};
  }
  virtual std::string heldText() { return windowText(); }
  // Gives the font to the control window when both exist.
  void applyFont();
  // The style bits the object asks for: every flag of the table whose name the object holds
  // with a non-zero integer, or-ed in table order. 0 without a table.
  int32_t readStyles(const YUB_X& object) const;
  int32_t readExtStyles(const YUB_X& object) const;
  // The design lines of the flags the window's style holds (field values matched whole, so
  // a saved check box reads back as a check box). False and empty without a table.
  bool writeStyles(std::string& out) const;
  bool writeExtStyles(std::string& out) const;
  // Appends the style lines, the extended-style lines and the font's lines (when it has one),
  // in that order.
  void appendStyleAndFontLines(std::string& out) const;
  // Fits a font read with size 0 to `text` in the window's rectangle and applies it.
  void fitFont(const std::string& text);
  // The window-base script names ("enumWndStyles" ... "setText"), asked before the kind's
  // own names and the brick base's table; their handlers take the brick as `self`.
  static const YUB_Container* windowNames();

  std::unique_ptr<scadaFont> font;  // null until read or defaulted
};

namespace scada_wnd {

// The first id from `base` that no direct child window of the page has; the base itself
// without a page window.
int32_t firstFreeId(scada::PageWindow* page, int32_t base);
// The page's window handle; 0 without one.
int32_t pageHandle(scada::PageWindow* page);
// WS_DISABLED when the page is in design mode.
uint32_t designDisabled(scada::PageWindow* page);
// Moves the control over the rectangle (left, top, right, bottom) and repaints it.
void placeControl(gui::Control& control, int32_t left, int32_t top, int32_t right,
                  int32_t bottom);
// The content rectangle of the brick.
void contentBox(ScadaBrick& brick, int32_t& left, int32_t& top, int32_t& right,
                int32_t& bottom);
// Shows the window when the brick is visible with every ancestor, else hides it.
void followVisibility(ScadaBrick& brick, gui::Control& control);
// The text of an item value: a text as it is, an int or a real as the reader read it (the
// LDL reader makes an element line "[]\t12" the number 12). False for any other value.
bool itemText(YUB_X& value, std::string& out);
// The items of the object's member `key`, in order, one for every element: a text or a number
// as itemText gives it, any other value as "Util::toString" gives it (empty when it gives
// none), so that a list's item i and command i stay together. Read as long work (ItemWork):
// a stop ends the reading with the items read so far.
std::vector<std::string> textElements(ScadaBrick& brick, const char* key);
// Filling a control with items is long work: a page may hand a list thousands or millions of
// them (its "texts", the records of a bound file). Every kItemsPerCheck items the filling loop
// checks, as a native wait does at its slices, whether the thread must stop
// (platform::stopRequestedInWait, where the slow-script question is served on the GUI thread);
// once it must, the filling gives up. The script lock stays held: the items come from script
// values and the brick must not change under the loop. Each item is a short GUI-thread call
// of its own, so a worker filling a list never holds the GUI thread long.
// A page's sons are built so too, a check every few dozen (each makes a control or more).
class ItemWork {
public:
  static constexpr int32_t kItemsPerCheck = 1024;
  // The items belong to a control the page's scripts reach: the script lock stays held.
  explicit ItemWork(int32_t perCheck = kItemsPerCheck) noexcept
      : work_(platform::LongWork::Lock::Keep, static_cast<uint64_t>(perCheck)) {}
  // Counts one item; true, for good, once a check found that the thread must stop.
  bool stop() noexcept { return work_.step(); }

private:
  platform::LongWork work_;
};
// Adds the items in order as long work; false when a stop ended it (the items added before
// stay).
bool addItems(gui::Control& control, const std::vector<std::string>& items);
// Those items as design lines "[key[0]]\titem", "[key[1]]\titem", ... (the text form, so
// that an item such as "12" reads back as a text and is shown again).
std::string textElementLines(ScadaBrick& brick, const char* key);
// Element `index` of an object value; false when it has none.
bool elementOf(const YUB_X& object, int32_t index, YUB_X& out);
// The number of elements of an object value; 0 for any other value.
int32_t sizeOf(const YUB_X& object);
// A method handler of a kind's table written against the brick, as a table's handler.
template <uint8_t (*Handler)(ScadaBrick& brick, YUB_CallRecord* record)>
uint8_t handlerOf(YUB_IEntry* self, YUB_CallRecord* record) noexcept {
  return Handler(*static_cast<ScadaBrick*>(self), record);
}

}  // namespace scada_wnd
