// Container methods that read the container as a table: its elements are rows (objects,
// usually containers) and a cell is a row's element at an int index.
#include <cstdint>
#include <vector>

#include "container_access.h"
#include "objmodel/named_call.h"

namespace objmodel {

namespace {

// The single int argument of "getRow" and "getColumn"; false when the record lacks it.
bool intArgument(const YUB_CallRecord& record, int32_t& out) noexcept {
  const YUB_X* arg = argcIs(&record, 1) ? argAt(&record, 0) : nullptr;
  return arg != nullptr && arg->isInt() && arg->getInt(out);
}

// Makes the result an object ("Util::assureObject") and sends it "clear". Gives a value
// holding that object (keeping it alive while it is filled), or none when no object could
// be had (no runtime).
YUB_X emptiedResult(YUB_CallRecord& record) noexcept {
  YUB_X target;
  if (sendRuntime("Util::assureObject", nullptr, {record.result}) != 1) return target;
  target.setObject(record.result->getObject());
  sendCall(target.getObject(), "clear", nullptr);
  return target;
}

}  // namespace

// getRow(i): the result becomes a shallow copy of row i ("cloneObject"), or a one-element
// object when the element is not an object value.
uint8_t methodGetRow(YUB_Container& self, YUB_CallRecord& record) {
  int32_t i = 0;
  if (!intArgument(record, i)) return 0;
  if (record.result == nullptr) return 1;
  self.ensureUnitsMode();
  // Copied before the result is emptied: the result may hold this very container.
  const ContainerUnit* unit = self.unitAt(i);
  const bool inRange = unit != nullptr;
  YUB_X row = inRange ? unit->value : YUB_X();
  YUB_X target = emptiedResult(record);
  if (target.getObject() == nullptr || !inRange) return 0;
  if (row.isObject()) return sendCall(target.getObject(), "cloneObject", nullptr, {&row});
  sendCall(target.getObject(), "add", nullptr, {&row});
  return 1;
}

// getColumn(j): one value per element, the row's element j (none when the element holds
// no object or the row has no such element).
uint8_t methodGetColumn(YUB_Container& self, YUB_CallRecord& record) {
  int32_t j = 0;
  if (!intArgument(record, j)) return 0;
  if (record.result == nullptr) return 1;
  self.ensureUnitsMode();
  std::vector<YUB_X> rows;
  rows.reserve(self.unitCount());
  for (int32_t i = 0; i < self.unitCount(); ++i) rows.push_back(self.unitAt(i)->value);
  YUB_X target = emptiedResult(record);
  if (target.getObject() == nullptr || j < 0) return 0;
  YUB_X index(j);
  for (YUB_X& row : rows) {
    YUB_X cell;
    if (YUB_IEntry* object = row.getObject()) sendCall(object, "get", &cell, {&index});
    sendCall(target.getObject(), "add", nullptr, {&cell});
  }
  return 1;
}

// getCell(i, j): row i's element j, through the row's "get".
uint8_t methodGetCell(YUB_Container& self, YUB_CallRecord& record) {
  if (!argcIs(&record, 2) || !argsPresent(&record)) return 0;
  int32_t i = 0, j = 0;
  if (!record.argv[0]->isInt() || !record.argv[1]->isInt()) return 0;
  record.argv[0]->getInt(i);
  record.argv[1]->getInt(j);
  if (record.result == nullptr) return 1;
  self.ensureUnitsMode();
  const ContainerUnit* unit = self.unitAt(i);
  YUB_X row = unit != nullptr ? unit->value : YUB_X();
  record.result->clear();
  if (row.getObject() == nullptr) return 0;
  YUB_X index(j);
  return sendCall(row.getObject(), "get", record.result, {&index});
}

}  // namespace objmodel
