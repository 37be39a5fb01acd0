// "popupMenu": a popup menu below the brick whose rows come from a list object or a LIST
// file, answering the chosen row's command text.
#include <algorithm>

#include "brick_method_rows.h"
#include "gui/chooser.h"
#include "gui/menu.h"
#include "objmodel/named_call.h"
#include "objmodel/proxies.h"
#include "objmodel/stubs.h"

namespace {

// The text of cell `index` of the row; empty when the row is no object or the cell no text.
std::string cellText(const YUB_X& row, int32_t index) {
  std::string text;
  if (!row.isObject()) return text;
  YUB_X key(index), cell;
  if (objmodel::sendCall(row.getObject(), "get", &cell, {&key}) == 1 && cell.isString())
    cell.getString(text);
  return text;
}

}  // namespace

uint8_t brick_methods::popupMenu(YUB_IEntry* self, YUB_CallRecord* r) noexcept {
  if (self == nullptr || !objmodel::argcIs(r, 1) || !objmodel::argsPresent(r)) return 0;
  auto* brick = static_cast<ScadaBrick*>(self);
  YUB_IX* arg = r->argv[0]->deref();
  YUB_X list;
  if (arg->isObject()) {
    list.assign(arg);
  } else if (arg->isString()) {
    const char* path = arg->getCStr();
    if (objmodel::sendUtil_loadLISTFile(path ? path : "", &list) != 1 || !list.isObject()) return 0;
  } else {
    return 0;
  }

  // A menu shows at most gui::kMostMenuLines lines: no more rows than that are read, the
  // rest only counted (a list of any length opens its menu at once).
  std::vector<std::string> labels;
  const Wrapper_YUB_IContainer rows(list);
  const int32_t rowCount = rows.getSize();
  objmodel::collectFirstCells(rows, labels, gui::kMostMenuLines);
  const scada::ScreenPoint at = screenPoint(*brick, brick->x, brick->y + brick->height);
  // The brick may be gone when the menu returns (a timer's script deleted it): nothing of
  // it is read afterwards. Without a display nobody could choose: the menu counts as
  // dismissed.
  const int chosen =
      gui::someoneCanAnswer() ? gui::popupMenu(brick->getPageHwnd(), {at.x, at.y}, labels,
                                                static_cast<std::size_t>(std::max(rowCount, 0)))
                               : 0;

  std::string command;
  if (chosen >= 1 && chosen <= static_cast<int>(labels.size())) {
    YUB_X key(chosen - 1), row;
    objmodel::sendCall(list.getObject(), "get", &row, {&key});
    command = cellText(row, 1);
  }
  if (r->result) r->result->setString(command);
  return 1;
}
