// The page window's methods for input, timeouts and the pop-up menu.
#include <vector>

#include "gui/chooser.h"
#include "gui/cursor.h"
#include "gui/menu.h"
#include "method_args.h"
#include "objmodel/stubs.h"
#include "page_values.h"

using objmodel::argcIs;
using scada::values::objectOf;
using scada::values::send;

namespace scada::methods {

uint8_t setTimeout(YUB_IEntry* self, YUB_CallRecord* r) noexcept {
  std::string script;
  if (r->argc < 2 || !stringAt(r, 1, script) || script.empty()) return 0;
  int32_t delay = 0;
  if (!intAt(r, 0, delay)) delay = 0;
  return windowOf(self)->timeouts().queue(delay, script) ? 1 : 0;
}

uint8_t doEvent(YUB_IEntry* self, YUB_CallRecord* r) noexcept {
  YUB_IX* target = argcIs(r, 2) ? valueAt(r, 0) : nullptr;
  std::string name;
  if (target == nullptr || !target->isObject() || !stringAt(r, 1, name)) return 0;
  putInt(r, windowOf(self)->fireBrickEvent(name.c_str(), target->getObject()) ? 1 : 0);
  return 1;
}

uint8_t getClientRect(YUB_IEntry* self, YUB_CallRecord* r) noexcept {
  if (!argcIs(r, 0)) return 0;
  gui::Window window(windowOf(self)->windowHandle());
  gui::WindowRect client = window.clientRect().value_or(gui::WindowRect{});
  YUB_X rect;
  if (objmodel::sendGDI_newRect(&rect, client.x, client.y, client.width, client.height) != 1)
    return 0;
  if (r->result != nullptr) *r->result = rect;
  return 1;
}

uint8_t setCursor(YUB_IEntry* self, YUB_CallRecord* r) noexcept {
  YUB_IX* value = argcIs(r, 1) ? valueAt(r, 0) : nullptr;
  int32_t handle = 0;
  if (value == nullptr || !value->isInt() || !value->getInt(handle)) return 0;
  CwndSCADA* window = windowOf(self);
  // Shown at once while the pointer is over the page; a handle the cursor registry does
  // not know leaves the cursor as it was.
  if (window->windowHandle() != 0 && handle != 0 &&
      !gui::setWindowCursor(window->windowHandle(), handle))
    return 1;
  window->input().setCursor(handle);
  return 1;
}

uint8_t getCursorPos(YUB_IEntry* self, YUB_CallRecord* r) noexcept {
  YUB_IX* x = argcIs(r, 2) ? valueAt(r, 0) : nullptr;
  YUB_IX* y = argcIs(r, 2) ? valueAt(r, 1) : nullptr;
  if (x == nullptr || y == nullptr) return 0;
  gui::Window window(windowOf(self)->windowHandle());
  std::optional<gui::WindowPoint> screen = gui::cursorPosition();
  std::optional<gui::WindowPoint> client =
      screen ? window.screenToClient(*screen) : std::nullopt;
  if (client) {
    x->setReal(client->x);
    y->setReal(client->y);
  }
  putInt(r, client ? 1 : 0);
  return 1;
}

uint8_t isActiveWindow(YUB_IEntry* self, YUB_CallRecord* r) noexcept {
  if (!argcIs(r, 0)) return 0;
  gui::Window window(windowOf(self)->windowHandle());
  // Only a window that is itself the active one: a page inside another window answers 0.
  putInt(r, window.alive() && window.parent() == 0 && window.isActive() ? 1 : 0);
  return 1;
}

uint8_t setActiveWindow(YUB_IEntry* self, YUB_CallRecord*) noexcept {
  gui::Window(windowOf(self)->windowHandle()).activate();
  return 1;
}

uint8_t isFocus(YUB_IEntry* self, YUB_CallRecord* r) noexcept {
  if (!argcIs(r, 0)) return 0;
  putInt(r, gui::Window(windowOf(self)->windowHandle()).hasFocus() ? 1 : 0);
  return 1;
}

uint8_t setFocus(YUB_IEntry* self, YUB_CallRecord*) noexcept {
  gui::Window(windowOf(self)->windowHandle()).setFocus();
  return 1;
}

namespace {

// Element `index` of the object; its `part`-th element's text, empty when it is none.
std::string elementText(YUB_IEntry* items, int32_t index, int32_t part) {
  YUB_X at(index), element, key(part), text;
  if (objmodel::sendCall(items, "get", &element, {&at}) != 1) return {};
  YUB_IEntry* object = objectOf(element);
  std::string out;
  if (object == nullptr || objmodel::sendCall(object, "get", &text, {&key}) != 1 ||
      !text.isString() || !text.getString(out))
    return {};
  return out;
}

}  // namespace

uint8_t popupMenu(YUB_IEntry* self, YUB_CallRecord* r) noexcept {
  YUB_IX* value = argcIs(r, 1) ? valueAt(r, 0) : nullptr;
  YUB_IEntry* items = value != nullptr ? value->getObject() : nullptr;
  if (items == nullptr) return 0;
  YUB_X held;  // the menu's choice may run code that lets the items go
  held.setObject(items);
  YUB_X size;
  int32_t count = 0;
  if (objmodel::sendCall(items, "getSize", &size, {}) != 1 || !size.getInt(count)) count = 0;
  std::vector<std::string> labels;
  for (int32_t i = 0; i < count; ++i) labels.push_back(elementText(items, i, 0));
  gui::WindowPoint at = gui::cursorPosition().value_or(gui::WindowPoint{});
  // Without a display nobody could choose: the menu counts as dismissed.
  const int chosen =
      gui::someoneCanAnswer() ? gui::popupMenu(windowOf(self)->windowHandle(), at, labels) : 0;
  if (r->result != nullptr)
    r->result->setString(chosen >= 1 ? elementText(items, chosen - 1, 1) : std::string());
  return 1;
}

}  // namespace scada::methods
