// Container methods on elements: indexed and named access, stack and queue operations,
// insertion, moving, renaming and removal.
#include <algorithm>
#include <cstdint>
#include <vector>

#include "container_access.h"
#include "objmodel/named_call.h"

namespace objmodel {

namespace {

using CA = ContainerAccess;

// Detaches every unit the predicate selects, keeping the order of the rest, then frees
// them once the container is consistent.
template <typename Pred>
void removeWhere(YUB_Container& self, Pred selects) {
  std::vector<ContainerUnit*> detached;
  auto& units = CA::units(self);
  for (int32_t i = 0; i < self.unitCount();) {
    if (selects(*units[i])) detached.push_back(CA::detachAt(self, i));
    else ++i;
  }
  CA::freeUnits(self, detached);
}

// Removes the unit at index; its value goes into the result when one is wanted.
uint8_t takeOut(YUB_Container& self, YUB_CallRecord& record, int32_t index) {
  ContainerUnit* unit = CA::detachAt(self, index);
  if (unit == nullptr) return 0;
  if (record.result) record.result->assign(&unit->value);
  self.freeUnit(unit);
  return 1;
}

// One value argument, present: the common shape of "push" and its siblings.
const YUB_X* singleValue(const YUB_CallRecord& record) {
  return argcIs(&record, 1) ? argAt(&record, 0) : nullptr;
}

}  // namespace

// ---- size and emptiness (these two only read: a byte buffer stays) ---------------------

uint8_t methodGetSize(YUB_Container& self, YUB_CallRecord& record) {
  if (!argcIs(&record, 0)) return 0;
  return answerInt(record, self.unitCount());
}

uint8_t methodIsEmpty(YUB_Container& self, YUB_CallRecord& record) {
  if (!argcIs(&record, 0)) return 0;
  return answerInt(record, self.unitCount() == 0 ? 1 : 0);
}

// ---- clearing and sizing ----------------------------------------------------------------

uint8_t methodClear(YUB_Container& self, YUB_CallRecord& record) {
  if (!argcIs(&record, 0)) return 0;
  self.removeAll();
  return 1;
}

uint8_t methodClearEmptys(YUB_Container& self, YUB_CallRecord& record) {
  if (!argcIs(&record, 0)) return 0;
  self.ensureUnitsMode();
  removeWhere(self, [](const ContainerUnit& u) { return u.value.isNone() != 0; });
  return 1;
}

uint8_t methodClearNameless(YUB_Container& self, YUB_CallRecord& record) {
  if (!argcIs(&record, 0)) return 0;
  self.ensureUnitsMode();
  removeWhere(self, [](const ContainerUnit& u) { return u.name.empty(); });
  return 1;
}

uint8_t methodSetSize(YUB_Container& self, YUB_CallRecord& record) {
  const YUB_X* arg = singleValue(record);
  int32_t n = 0;
  if (arg == nullptr || !arg->getInt(n)) return 0;
  self.ensureUnitsMode();
  if (n <= 0) {
    self.removeAll();
    return 1;
  }
  if (n > self.unitCount()) return CA::growTo(self, n) ? 1 : 0;
  std::vector<ContainerUnit*> detached;
  while (self.unitCount() > n) detached.push_back(CA::detachAt(self, self.unitCount() - 1));
  CA::freeUnits(self, detached);
  return 1;
}

// ---- reading ----------------------------------------------------------------------------

// get(key) and get(index, name-out); see the container's contract for the answers.
uint8_t methodGet(YUB_Container& self, YUB_CallRecord& record) {
  if ((record.argc != 1 && record.argc != 2) || !argsPresent(&record)) return 0;
  if (record.result == nullptr) return 1;
  self.ensureUnitsMode();
  Key key = readKey(record.argv[0]);
  if (record.argc == 2) {
    if (key.kind != Key::Index) return 0;
    ContainerUnit* unit = self.unitAt(key.index);
    if (unit == nullptr) return 0;
    record.argv[1]->setString(unit->name.c_str());
    record.result->assign(&unit->value);
    return 1;
  }
  switch (key.kind) {
    case Key::Index: {
      ContainerUnit* unit = self.unitAt(key.index);
      if (unit == nullptr) return 0;
      record.result->assign(&unit->value);
      return 1;
    }
    case Key::Name: {
      ContainerUnit* unit = self.findUnit(key.name);
      if (unit == nullptr) {
        record.result->clear();
        return 0;
      }
      record.result->assign(&unit->value);
      return 1;
    }
    default: return 0;
  }
}

uint8_t methodGetPropName(YUB_Container& self, YUB_CallRecord& record) {
  const YUB_X* arg = singleValue(record);
  if (arg == nullptr) return 0;
  if (record.result == nullptr) return 1;
  self.ensureUnitsMode();
  Key key = readKey(arg);
  if (key.kind != Key::Index) return 0;
  ContainerUnit* unit = self.unitAt(key.index);
  record.result->setString(unit ? unit->name.c_str() : "");
  return unit ? 1 : 0;
}

// A reference to the element's value, creating the element when an index lies past the
// end or a non-empty name is new. The reference lives as long as the element.
uint8_t methodGetPtr(YUB_Container& self, YUB_CallRecord& record) {
  const YUB_X* arg = singleValue(record);
  if (arg == nullptr) return 0;
  if (record.result == nullptr) return 1;
  self.ensureUnitsMode();
  Key key = readKey(arg);
  if (key.kind == Key::Other) return 0;
  record.result->setRef(nullptr);
  YUB_X* value = key.kind == Key::Index ? self.elementAt(key.index) : self.memberNamed(key.name);
  if (value == nullptr) return 0;
  record.result->setRef(value);
  return 1;
}

uint8_t methodHave(YUB_Container& self, YUB_CallRecord& record) {
  const YUB_X* arg = singleValue(record);
  if (arg == nullptr) return 0;
  if (record.result == nullptr) return 1;
  self.ensureUnitsMode();
  Key key = readKey(arg);
  switch (key.kind) {
    case Key::Index: return answerInt(record, self.unitAt(key.index) ? 1 : 0);
    case Key::Name: return answerInt(record, self.hasName(key.name) ? 1 : 0);
    default: return 0;
  }
}

// ---- writing ----------------------------------------------------------------------------

uint8_t methodSet(YUB_Container& self, YUB_CallRecord& record) {
  if (!argcIs(&record, 2) || !argsPresent(&record)) return 0;
  self.ensureUnitsMode();
  return CA::setByKey(self, record.argv[0], record.argv[1]);
}

// Names stay unique: taking a name another element carries is refused.
uint8_t methodSetPropName(YUB_Container& self, YUB_CallRecord& record) {
  if (!argcIs(&record, 2) || !argsPresent(&record)) return 0;
  if (!record.argv[0]->isInt() || !record.argv[1]->isString()) return 0;
  self.ensureUnitsMode();
  int32_t index = 0;
  record.argv[0]->getInt(index);
  const char* text = record.argv[1]->getCStr();
  const std::string_view wanted = text ? text : "";
  ContainerUnit* unit = self.unitAt(index);
  if (unit == nullptr) return 0;
  if (unit->name == wanted) return 1;
  if (!wanted.empty() && self.hasName(text)) return 0;
  UnitName name;
  name = wanted;  // may throw: nothing has changed yet
  // The index reads the unit's own name: the unit leaves it under the old name and comes
  // back under the new one.
  auto& names = CA::nameIndex(self);
  if (!unit->name.empty()) names.erase(unit->name, unit);
  unit->name.swap(name);
  try {
    if (!unit->name.empty()) names.insert(unit);
  } catch (...) {
    unit->name.swap(name);  // the old name back, indexed as before when memory allows
    try {
      if (!unit->name.empty()) names.insert(unit);
    } catch (...) {
    }
    return 0;
  }
  return 1;
}

uint8_t methodPush(YUB_Container& self, YUB_CallRecord& record) {
  const YUB_X* value = singleValue(record);
  return value ? self.appendUnit(value) : 0;
}

uint8_t methodPushRandom(YUB_Container& self, YUB_CallRecord& record) {
  return methodPush(self, record);
}

uint8_t methodPushFirst(YUB_Container& self, YUB_CallRecord& record) {
  const YUB_X* value = singleValue(record);
  return value ? self.prependUnit(value) : 0;
}

uint8_t methodAddEmpty(YUB_Container& self, YUB_CallRecord& record) {
  if (!argcIs(&record, 0)) return 0;
  self.ensureUnitsMode();
  return 1;
}

// Before the element at the key (an index, or the first element carrying a name); an
// index out of range or an unknown name appends.
uint8_t methodInsertAt(YUB_Container& self, YUB_CallRecord& record) {
  if (!argcIs(&record, 2) || !argsPresent(&record)) return 0;
  self.ensureUnitsMode();
  Key key = readKey(record.argv[0]);
  int32_t at = 0;
  switch (key.kind) {
    case Key::Index: at = key.index; break;
    case Key::Name: at = self.indexOfName(key.name); break;
    default: return answerInt(record, 0);
  }
  if (!self.insertUnit(at, record.argv[1])) return 0;
  return answerInt(record, 1);
}

uint8_t methodMoveUnit(YUB_Container& self, YUB_CallRecord& record) {
  if (!argcIs(&record, 2) || !argsPresent(&record)) return 0;
  if (!record.argv[0]->isInt() || !record.argv[1]->isInt()) return 0;
  self.ensureUnitsMode();
  int32_t from = 0, to = 0;
  record.argv[0]->getInt(from);
  record.argv[1]->getInt(to);
  auto& units = CA::units(self);
  if (from < 0 || from >= self.unitCount()) return answerInt(record, 0);
  if (from != to) {
    ContainerUnit* unit = units[from];
    units.erase(units.begin() + from);
    if (from < to) --to;
    if (to < 0 || to >= static_cast<int32_t>(units.size())) units.push_back(unit);
    else units.insert(units.begin() + to, unit);
  }
  return answerInt(record, 1);
}

// ---- removing ---------------------------------------------------------------------------

uint8_t methodPop(YUB_Container& self, YUB_CallRecord& record) {
  if (!argcIs(&record, 0)) return 0;
  self.ensureUnitsMode();
  return takeOut(self, record, self.unitCount() - 1);
}

uint8_t methodPopRandom(YUB_Container& self, YUB_CallRecord& record) {
  return methodPop(self, record);
}

uint8_t methodPopFirst(YUB_Container& self, YUB_CallRecord& record) {
  if (!argcIs(&record, 0)) return 0;
  self.ensureUnitsMode();
  return takeOut(self, record, 0);
}

// A name that is not present counts as removed; an index out of range does not.
uint8_t methodErase(YUB_Container& self, YUB_CallRecord& record) {
  const YUB_X* arg = singleValue(record);
  if (arg == nullptr) return 0;
  self.ensureUnitsMode();
  Key key = readKey(arg);
  int32_t removed = 0;
  ContainerUnit* unit = nullptr;
  if (key.kind == Key::Name) {
    removed = 1;
    int32_t at = self.indexOfName(key.name);
    if (at >= 0) unit = CA::detachAt(self, at);
  } else if (key.kind == Key::Index) {
    unit = CA::detachAt(self, key.index);
    removed = unit ? 1 : 0;
  }
  // The result is written before the element's value is released: the release may run
  // code that deletes this container.
  uint8_t answer = answerInt(record, removed);
  if (unit) self.freeUnit(unit);
  return answer;
}

}  // namespace objmodel
