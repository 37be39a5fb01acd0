// The list brick's script methods. Argument rules first; then a list without a control
// answers 1 and does nothing. Getters without a result value answer without writing.
#include <cstdlib>

#include "objmodel/named_call.h"
#include "scada/bricks/list_bricks.h"

namespace {

using objmodel::argcIs;

// Unchecked casts; only the list's name table reaches these handlers.
ScadaBrick_ListBox& listOf(ScadaBrick& brick) { return static_cast<ScadaBrick_ListBox&>(brick); }
gui::Control& ctl(ScadaBrick& brick) { return listOf(brick).control.window; }
bool noControl(ScadaBrick& brick) { return !listOf(brick).control.alive(); }

// Argument `i` as an int; false when it is missing or does not convert.
bool intArg(YUB_CallRecord* r, int i, int32_t& out) {
  return i < r->argc && r->argv[i] != nullptr && r->argv[i]->getInt(out);
}
bool textArg(YUB_CallRecord* r, int i, std::string& out) {
  // Only a real text counts; a number is not converted.
  return i < r->argc && r->argv[i] != nullptr && r->argv[i]->isString() &&
         r->argv[i]->getString(out);
}
void setInt(YUB_CallRecord* r, int32_t v) {
  // No result slot means nothing is written, and the call still succeeds.
  if (r->result != nullptr) r->result->setInt(v);
}
void setText(YUB_CallRecord* r, const std::string& v) {
  if (r->result != nullptr) r->result->setString(v);
}

uint8_t resetContext(ScadaBrick& b, YUB_CallRecord*) {
  // Empties the control only; boundData and dataFile keep the loaded file.
  if (!noControl(b)) ctl(b).clearItems();
  return 1;
}

uint8_t getItemText(ScadaBrick& b, YUB_CallRecord* r) {
  int32_t index = 0;
  // A missing or non-numeric index fails the call even when there is no control.
  if (!intArg(r, 0, index)) return 0;
  if (!noControl(b)) setText(r, ctl(b).itemText(index));
  return 1;
}

uint8_t getCount(ScadaBrick& b, YUB_CallRecord* r) {
  // Also registered as "getSize".
  if (!noControl(b)) setInt(r, ctl(b).itemCount());
  return 1;
}

uint8_t addString(ScadaBrick& b, YUB_CallRecord* r) {
  std::string text;
  if (!textArg(r, 0, text)) return 0;
  if (!noControl(b)) setInt(r, ctl(b).addItem(text));
  return 1;
}

// A plain list leaves the result untouched.
uint8_t getCheck(ScadaBrick& b, YUB_CallRecord* r) {
  int32_t index = 0;
  if (!intArg(r, 0, index)) return 0;
  // A plain list writes no result.
  if (!noControl(b) && listOf(b).isCheckList()) setInt(r, ctl(b).itemCheck(index));
  return 1;
}

uint8_t setCheck(ScadaBrick& b, YUB_CallRecord* r) {
  int32_t index = 0, state = 0;
  // Exactly two arguments are required.
  if (!argcIs(r, 2) || !intArg(r, 0, index) || !intArg(r, 1, state)) return 0;
  if (!noControl(b) && listOf(b).isCheckList()) ctl(b).setItemCheck(index, state);
  return 1;
}

// Never notifies; an index that does not convert changes nothing.
uint8_t setCurSel(ScadaBrick& b, YUB_CallRecord* r) {
  if (!argcIs(r, 1)) return 0;
  int32_t index = 0;
  // An index that does not convert still returns 1.
  if (intArg(r, 0, index) && !noControl(b)) ctl(b).setCurrentIndex(index);
  return 1;
}

uint8_t getDataFile(ScadaBrick& b, YUB_CallRecord* r) {
  if (!argcIs(r, 0)) return 0;
  // Answers without a control too, with the last loaded path (empty if none was loaded).
  setText(r, listOf(b).dataFile);
  return 1;
}

uint8_t getCurText(ScadaBrick& b, YUB_CallRecord* r) {
  if (!argcIs(r, 0)) return 0;
  if (!noControl(b)) {
    const int current = ctl(b).currentIndex();
    // Nothing selected gives the empty string.
    setText(r, current >= 0 ? ctl(b).itemText(current) : std::string());
  }
  return 1;
}

uint8_t getCurSel(ScadaBrick& b, YUB_CallRecord* r) {
  if (!argcIs(r, 0)) return 0;
  if (!noControl(b)) setInt(r, ctl(b).currentIndex());
  return 1;
}

uint8_t getCmd(ScadaBrick& b, YUB_CallRecord* r) {
  if (!argcIs(r, 1)) return 0;
  // No control answers 1 before the argument is checked. With a control, a bad index or a missing
  // command fails (0), unlike the other getters.
  if (noControl(b)) return 1;
  int32_t index = -1;
  std::string command;
  if (!intArg(r, 0, index) || !listOf(b).commandOf(index, command)) return 0;
  setText(r, command);
  return 1;
}

uint8_t getCurCmd(ScadaBrick& b, YUB_CallRecord* r) {
  if (!argcIs(r, 0)) return 0;
  if (noControl(b)) return 1;
  std::string command;
  const int current = ctl(b).currentIndex();
  // Nothing selected or no command for the selection fails the call.
  if (current < 0 || !listOf(b).commandOf(current, command)) return 0;
  setText(r, command);
  return 1;
}

uint8_t loadData(ScadaBrick& b, YUB_CallRecord* r) {
  std::string path;
  if (!argcIs(r, 1) || !textArg(r, 0, path)) return 0;
  // Fails when there is no control or when the item work is stopped during loading.
  return listOf(b).loadDataFile(path) ? 1 : 0;
}

// Selects `index` and posts the selection change.
void selectAndNotify(ScadaBrick& b, int index) {
  ctl(b).setCurrentIndex(index);
  // The selection is set first, so the posted notification sees the new index.
  listOf(b).notifySelChange();
}

uint8_t selectFirst(ScadaBrick& b, YUB_CallRecord*) {
  if (!noControl(b)) selectAndNotify(b, 0);
  return 1;
}

uint8_t selectPrv(ScadaBrick& b, YUB_CallRecord*) {
  if (noControl(b)) return 1;
  const int current = ctl(b).currentIndex();
  // Nothing happens at item 0 or with nothing selected.
  if (current > 0) selectAndNotify(b, current - 1);
  return 1;
}

// From nothing selected to item 0; after the last item to item 0 again.
uint8_t selectNext(ScadaBrick& b, YUB_CallRecord*) {
  if (noControl(b)) return 1;
  int next = ctl(b).currentIndex() + 1;
  // With 3 items and item 2 selected, next is 3 and wraps to 0; with nothing selected (-1) next is
  // 0.
  if (next >= ctl(b).itemCount()) next = 0;
  selectAndNotify(b, next);
  return 1;
}

// An empty list clears the selection and still notifies.
uint8_t selectLast(ScadaBrick& b, YUB_CallRecord*) {
  // With no items the index is -1.
  if (!noControl(b)) selectAndNotify(b, ctl(b).itemCount() - 1);
  return 1;
}

// The process-wide C generator, as every script's random numbers.
uint8_t selectRand(ScadaBrick& b, YUB_CallRecord*) {
  if (noControl(b)) return 1;
  const int count = ctl(b).itemCount();
  // With 5 items, rand() % 5 picks 0 to 4; an empty list is left alone.
  if (count > 0) selectAndNotify(b, std::rand() % count);
  return 1;
}

// "getSize" and "getCount" share one handler.
const objmodel::NamedHandler kListMethods[] = {
    {"resetContext", &scada_wnd::handlerOf<&resetContext>},
    {"getItemText", &scada_wnd::handlerOf<&getItemText>},
    {"getCount", &scada_wnd::handlerOf<&getCount>},
    {"getSize", &scada_wnd::handlerOf<&getCount>},
    {"addString", &scada_wnd::handlerOf<&addString>},
    {"getCheck", &scada_wnd::handlerOf<&getCheck>},
    {"setCheck", &scada_wnd::handlerOf<&setCheck>},
    {"setCurSel", &scada_wnd::handlerOf<&setCurSel>},
    {"getDataFile", &scada_wnd::handlerOf<&getDataFile>},
    {"getCurText", &scada_wnd::handlerOf<&getCurText>},
    {"getCurSel", &scada_wnd::handlerOf<&getCurSel>},
    {"getCmd", &scada_wnd::handlerOf<&getCmd>},
    {"getCurCmd", &scada_wnd::handlerOf<&getCurCmd>},
    {"loadData", &scada_wnd::handlerOf<&loadData>},
    {"selectFirst", &scada_wnd::handlerOf<&selectFirst>},
    {"selectPrv", &scada_wnd::handlerOf<&selectPrv>},
    {"selectNext", &scada_wnd::handlerOf<&selectNext>},
    {"selectLast", &scada_wnd::handlerOf<&selectLast>},
    {"selectRand", &scada_wnd::handlerOf<&selectRand>},
};

}  // namespace

const YUB_Container* ScadaBrick_ListBox::ownNames() const {
  // Built once, on the first call, and shared by every list.
  static const objmodel::NameTable table({kListMethods});
  return table.get();
}
