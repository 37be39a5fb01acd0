// YUB_Container core: construction, the table-driven entry with its extension, the
// name table operations, and the direct operations on units.
#include "objmodel/container.h"

#include <algorithm>
#include <atomic>
#include <cstdlib>
#include <memory>
#include <typeinfo>

#include "container_access.h"
#include "objmodel/byte_buffers.h"
#include "objmodel/named_call.h"

namespace {

// The records this thread is currently forwarding to an extension, as a list threaded
// through the forwarding frames on the stack. A record that reaches a container which is
// already forwarding it has gone around an extension loop.
struct ForwardFrame {
  const YUB_Container* container;
  const YUB_CallRecord* record;
  ForwardFrame* previous;
};
thread_local ForwardFrame* t_forwarding = nullptr;

bool isForwarding(const YUB_Container* container, const YUB_CallRecord* record) noexcept {
  for (ForwardFrame* f = t_forwarding; f != nullptr; f = f->previous)
    if (f->container == container && f->record == record) return true;
  return false;
}

bool hasRoomFor(const std::vector<ContainerUnit*>& units, int64_t more) noexcept {
  return static_cast<int64_t>(units.size()) + more <= YUB_Container::kMaxUnits;
}

}  // namespace

// ---- construction -------------------------------------------------------------------

YUB_Container::YUB_Container() noexcept { callTable(); }

// Values are released before the pool frees the units they live in; nothing may reach a
// container being destroyed, so it is not held meanwhile.
YUB_Container::~YUB_Container() {
  std::vector<ContainerUnit*> detached;
  detached.swap(units);
  nameIndex.clear();
  objmodel::forgetByteBuffer(buffer);
  std::free(buffer);
  buffer = nullptr;
  for (ContainerUnit* unit : detached) unit->value.clear();
}

void YUB_Container::destroy() noexcept { delete this; }

YUB_Container& YUB_Container::callTable() noexcept {
  static YUB_Container table{TableTag{}};
  static const bool filled = (initCallTable(table), true);
  (void)filled;
  return table;
}

// ---- entry --------------------------------------------------------------------------

uint8_t YUB_Container::entry(YUB_CallRecord* record) noexcept {
  if (!objmodel::recordIsSound(record)) return 0;
  if (ended()) [[unlikely]] return answerEnded(record);
  if (YUB_Handler handler = fixedMethod(record->name)) return handler(this, record);
  YUB_IEntry* target = extension;
  if (target == nullptr || isForwarding(this, record)) return 0;
  ForwardFrame frame{this, record, t_forwarding};
  t_forwarding = &frame;
  uint8_t answer = target->entry(record);
  t_forwarding = frame.previous;  // this container may be gone by now: not touched again
  return answer;
}

// ---- name tables --------------------------------------------------------------------

uint8_t YUB_Container::registerMethod(const char* name, YUB_Handler handler) noexcept {
  YUB_X method;
  method.setMethod(handler);
  return setByName(name, &method);
}

YUB_Handler YUB_Container::findMethod(const char* name) const noexcept {
  const ContainerUnit* unit = findUnit(name);
  return unit != nullptr ? unit->value.getMethod() : nullptr;
}

// ---- direct operations --------------------------------------------------------------

void YUB_Container::removeAll() noexcept {
  std::vector<ContainerUnit*> detached;
  detached.swap(units);
  nameIndex.clear();
  mode = 0;
  objmodel::forgetByteBuffer(buffer);
  std::free(buffer);
  buffer = nullptr;
  bufferSize = 0;
  ContainerAccess::freeUnits(*this, detached);
}

void YUB_Container::ensureUnitsMode() noexcept {
  if (mode != 0) removeAll();
}

ContainerUnit* YUB_Container::findUnit(const char* name) const noexcept {
  if (name == nullptr) return nullptr;
  return nameIndex.find(std::string_view(name));
}

bool YUB_Container::hasName(const char* name) const noexcept { return findUnit(name) != nullptr; }

int32_t YUB_Container::indexOfName(const char* name) const noexcept {
  const ContainerUnit* unit = findUnit(name);
  if (unit == nullptr) return -1;
  auto at = std::find(units.begin(), units.end(), unit);
  return at != units.end() ? static_cast<int32_t>(at - units.begin()) : -1;
}

uint8_t YUB_Container::setByName(const char* name, const YUB_IX* value) noexcept {
  ensureUnitsMode();
  if (name == nullptr || *name == '\0') return appendUnit(value);
  ContainerUnit* unit = findUnit(name);
  if (unit == nullptr) unit = appendNamed(name);
  if (unit == nullptr) return 0;
  unit->value.assign(value);
  return 1;
}

ContainerUnit* YUB_Container::appendNamed(const char* name) noexcept {
  if (!hasRoomFor(units, 1)) return nullptr;
  ContainerUnit* unit = nullptr;
  try {
    unit = pool.take();
    unit->name = name;
    // The element first (the vector's own growth keeps appending linear), then the name;
    // an index that cannot take the name takes the element back out.
    units.push_back(unit);
    try {
      nameIndex.insertAbsent(unit);
    } catch (...) {
      units.pop_back();
      throw;
    }
  } catch (...) {
    if (unit != nullptr) pool.give(unit);
    return nullptr;
  }
  return unit;
}

uint8_t YUB_Container::appendUnit(const YUB_IX* value) noexcept {
  return insertUnit(-1, value);
}

uint8_t YUB_Container::prependUnit(const YUB_IX* value) noexcept {
  return insertUnit(0, value);
}

uint8_t YUB_Container::insertUnit(int32_t index, const YUB_IX* value) noexcept {
  ensureUnitsMode();
  if (!hasRoomFor(units, 1)) return 0;
  ContainerUnit* unit = nullptr;
  try {
    unit = pool.take();
    if (index < 0 || index >= unitCount()) units.push_back(unit);
    else units.insert(units.begin() + index, unit);
  } catch (...) {
    if (unit != nullptr) pool.give(unit);
    return 0;
  }
  unit->value.assign(value);
  return 1;
}

void YUB_Container::freeUnit(ContainerUnit* unit) noexcept {
  YUB_X old(std::move(unit->value));
  pool.give(unit);
  // old is released here, after the last touch of this container.
}

// ---- direct paths -------------------------------------------------------------------

YUB_Container* YUB_Container::plain(YUB_IEntry* object) noexcept {
  if (object == nullptr) return nullptr;
  // Each library has its own type record of the class; they compare equal by name. The one
  // met first (the runtime's, which makes the scripts' containers) is remembered, so that
  // the common case costs one load and one comparison.
  static std::atomic<const std::type_info*> known{nullptr};
  const std::type_info& type = typeid(*object);
  if (&type != known.load(std::memory_order_relaxed)) {
    if (type != typeid(YUB_Container)) return nullptr;
    const std::type_info* none = nullptr;
    known.compare_exchange_strong(none, &type, std::memory_order_relaxed);
  }
  auto* container = static_cast<YUB_Container*>(object);
  return container->ended() || container->mode != 0 ? nullptr : container;
}

YUB_X* YUB_Container::elementAt(int32_t index) noexcept {
  if (index < 0) return nullptr;
  if (index >= unitCount() && !ContainerAccess::growTo(*this, int64_t{index} + 1)) return nullptr;
  return &units[static_cast<std::size_t>(index)]->value;
}

YUB_X* YUB_Container::memberNamed(const char* name) noexcept {
  if (name == nullptr || *name == '\0') return nullptr;
  ensureUnitsMode();
  ContainerUnit* unit = findUnit(name);
  if (unit == nullptr) unit = appendNamed(name);
  return unit != nullptr ? &unit->value : nullptr;
}

// ---- shared by the handlers ---------------------------------------------------------

ContainerUnit* ContainerAccess::detachAt(YUB_Container& c, int32_t index) noexcept {
  ContainerUnit* unit = c.unitAt(index);
  if (unit == nullptr) return nullptr;
  c.units.erase(c.units.begin() + index);
  if (!unit->name.empty()) {
    c.nameIndex.erase(unit->name, unit);
  }
  return unit;
}

bool ContainerAccess::growTo(YUB_Container& c, int64_t count) noexcept {
  int64_t more = count - c.unitCount();
  if (more <= 0) return true;
  if (!hasRoomFor(c.units, more)) return false;
  std::size_t before = c.units.size();
  try {
    c.units.reserve(static_cast<std::size_t>(count));
    for (int64_t i = 0; i < more; ++i) c.units.push_back(c.pool.take());
  } catch (...) {
    // Units of none hold nothing to release: undo the partial growth directly.
    for (std::size_t i = before; i < c.units.size(); ++i) c.pool.give(c.units[i]);
    c.units.resize(before);
    return false;
  }
  return true;
}

void ContainerAccess::freeUnits(YUB_Container& c, std::vector<ContainerUnit*>& detached) noexcept {
  // Only releasing an object can run code; texts and numbers are let go without holding c.
  YUB_X keep;
  for (ContainerUnit* unit : detached) {
    if (unit->value.isObject()) {
      keep.setObject(&c);
      break;
    }
  }
  for (ContainerUnit* unit : detached) unit->value.clear();
  for (ContainerUnit* unit : detached) c.pool.give(unit);
  detached.clear();
  // keep lets c go here: c may be destroyed now, and nothing touches it afterwards.
}

uint8_t ContainerAccess::setByKey(YUB_Container& c, const YUB_IX* key, const YUB_IX* value) noexcept {
  objmodel::Key k = objmodel::readKey(key);
  switch (k.kind) {
    case objmodel::Key::Index:
      if (k.index < 0 || !growTo(c, int64_t{k.index} + 1)) return 0;
      return c.units[k.index]->value.assign(value);
    case objmodel::Key::Name:
      return c.setByName(k.name, value);
    default:
      return 0;
  }
}

objmodel::Key objmodel::readKey(const YUB_IX* value) noexcept {
  Key key;
  if (value == nullptr) return key;
  if (value->isInt()) {
    key.kind = Key::Index;
    value->getInt(key.index);
  } else if (value->isString()) {
    key.kind = Key::Name;
    const char* text = value->getCStr();
    key.name = text ? text : "";
  }
  return key;
}
