// YUB_Container core: construction, the table-driven entry with its extension, the
// name table operations, and the direct operations on units.
#include "objmodel/container.h"

#include <algorithm>
#include <cassert>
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

bool hasRoomFor(int32_t count, int64_t more) noexcept {
  return int64_t{count} + more <= YUB_Container::kMaxUnits;
}

}  // namespace

// ---- construction -------------------------------------------------------------------

YUB_Container::YUB_Container() noexcept { callTable(); }
YUB_Container::YUB_Container(UnitPool::FirstChunk& first, UnitPool::SecondChunk* second) noexcept
    : pool(first, second) {
  callTable();
}

// Values are released before the pool frees the units they live in; nothing may reach a
// container being destroyed, so it is not held meanwhile.
YUB_Container::~YUB_Container() {
  setMembersOnDemand(nullptr);
  nameIndex.clear();
  if (buffer != nullptr) {
    objmodel::forgetByteBuffer(buffer);
    std::free(buffer);
    buffer = nullptr;
  }
  if (dense_) {
    for (int32_t i = 0; i < denseCount_; ++i) pool.made(static_cast<uint32_t>(i))->value.clear();
  } else {
    for (ContainerUnit* unit : order_) unit->value.clear();
  }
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
  if (onDemand_ != nullptr) [[unlikely]]
    if (!onDemand_->beforeCall(*this, *record)) setMembersOnDemand(nullptr);
  if (YUB_Handler handler = fixedMethod(record->name)) return handler(this, record);
  YUB_IEntry* target = extension.getObject();
  if (target == nullptr || isForwarding(this, record)) return 0;
  // The call may replace or take out the extension, or end this container: the target is
  // held until it answers.
  const YUB_X held(extension);
  ForwardFrame frame{this, record, t_forwarding};
  t_forwarding = &frame;
  uint8_t answer = target->entry(record);
  t_forwarding = frame.previous;  // this container may be gone by now: not touched again
  return answer;
}

bool YUB_Container::setExtension(YUB_IEntry* object) noexcept {
  // Follows the chain of container extensions from the new one; chains are kept free of
  // loops, so the walk ends (the bound only guards memory written by something else).
  int32_t steps = 0;
  for (YUB_IEntry* at = object; at != nullptr && steps < kMaxUnits; ++steps) {
    if (at == this) return false;
    auto* container = dynamic_cast<YUB_Container*>(at);
    if (container == nullptr) break;
    at = container->extensionEntry();
  }
  if (object == extension.getObject()) return true;
  YUB_X taken(object);  // announced before the old one goes
  extension = std::move(taken);
  return true;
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

void YUB_Container::setMembersOnDemand(objmodel::MembersOnDemand* maker) noexcept {
  objmodel::MembersOnDemand* old = onDemand_;
  onDemand_ = maker;
  if (old != nullptr && old != maker) old->release();
}

void YUB_Container::removeAll() noexcept {
  setMembersOnDemand(nullptr);  // no member is left to make
  const bool empty = dense_ && denseCount_ == 0;  // stays dense: nothing to take out
  std::vector<ContainerUnit*> detached;
  try {
    detached.swap(ordered());
  } catch (...) {
    // No room for the list of a dense container's elements: they are let go in place, the
    // container no longer counting them, and their units are not reused.
    const int32_t count = denseCount_;
    denseCount_ = 0;
    dense_ = false;
    nameIndex.clear();
    for (int32_t i = 0; i < count; ++i) pool.made(static_cast<uint32_t>(i))->value.clear();
  }
  dense_ = empty;
  denseCount_ = 0;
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
  return nameIndex.findText(name);
}

bool YUB_Container::hasName(const char* name) const noexcept { return findUnit(name) != nullptr; }

int32_t YUB_Container::indexOfName(const char* name) const noexcept {
  const ContainerUnit* unit = findUnit(name);
  if (unit == nullptr) return -1;
  for (int32_t i = 0, n = unitCount(); i < n; ++i)
    if (unitAt(i) == unit) return i;
  return -1;
}

std::vector<ContainerUnit*>& YUB_Container::ordered() {
  if (dense_) {
    std::vector<ContainerUnit*> list;
    list.reserve(static_cast<std::size_t>(denseCount_));
    for (int32_t i = 0; i < denseCount_; ++i) list.push_back(pool.made(static_cast<uint32_t>(i)));
    order_.swap(list);
    dense_ = false;
    denseCount_ = 0;
  }
  return order_;
}

ContainerUnit* YUB_Container::appendNew() noexcept {
  if (!hasRoomFor(unitCount(), 1)) return nullptr;
  ContainerUnit* unit = nullptr;
  try {
    if (dense_ && pool.inOrder() && pool.madeCount() == static_cast<uint32_t>(denseCount_)) {
      unit = pool.take();
      ++denseCount_;
      return unit;
    }
    std::vector<ContainerUnit*>& list = ordered();
    unit = pool.take();
    list.push_back(unit);
  } catch (...) {
    if (unit != nullptr) pool.give(unit);
    return nullptr;
  }
  return unit;
}

void YUB_Container::dropNew(ContainerUnit* unit) noexcept {
  if (dense_) {
    // A dense container's elements are exactly the units its pool made, in order.
    assert(pool.inOrder() && pool.madeCount() == static_cast<uint32_t>(denseCount_));
    assert(unit == pool.made(static_cast<uint32_t>(denseCount_ - 1)));
    --denseCount_;
    pool.unmakeLast();
  } else {
    order_.pop_back();
    pool.give(unit);
  }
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

uint8_t YUB_Container::appendNewName(const char* name, const YUB_IX* value) noexcept {
  ensureUnitsMode();
  if (name == nullptr || *name == '\0') return appendUnit(value);
  ContainerUnit* unit = appendNamed(name);
  if (unit == nullptr) return 0;
  unit->value.assign(value);
  return 1;
}

bool YUB_Container::reserveNames(int32_t count) noexcept {
  try {
    nameIndex.reserve(static_cast<std::size_t>(std::clamp(count, 0, kMaxUnits)));
    return true;
  } catch (...) {
    return false;
  }
}

// The element first, then the name; an index that cannot take the name takes the element
// back out.
ContainerUnit* YUB_Container::appendNamed(const char* name, uintptr_t form) noexcept {
  // A short name on a container that only grew at the end (an instance its constructor
  // fills), with room in its last chunk and in its small index: nothing can fail.
  if (form != 0 && dense_ && denseCount_ < kMaxUnits && nameIndex.smallHasRoom() &&
      pool.madeCount() == static_cast<uint32_t>(denseCount_)) {
    if (ContainerUnit* unit = pool.takeNextInPlace()) {
      ++denseCount_;
      unit->name.setInPlace(form);
      nameIndex.insertAbsentSmall(unit);
      return unit;
    }
  }
  ContainerUnit* unit = appendNew();
  if (unit == nullptr) return nullptr;
  try {
    if (form != 0)
      unit->name.setInPlace(form);
    else
      unit->name = name;
    nameIndex.insertAbsent(unit);
  } catch (...) {
    unit->name.reset();
    dropNew(unit);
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
  ContainerUnit* unit = nullptr;
  if (index < 0 || index >= unitCount()) {
    unit = appendNew();
    if (unit == nullptr) return 0;
  } else {
    if (!hasRoomFor(unitCount(), 1)) return 0;
    try {
      std::vector<ContainerUnit*>& list = ordered();
      unit = pool.take();
      list.insert(list.begin() + index, unit);
    } catch (...) {
      if (unit != nullptr) pool.give(unit);
      return 0;
    }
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

YUB_Container* YUB_Container::plainMet(YUB_IEntry* object) noexcept {
  // Each library has its own type record of the class; they compare equal by name.
  const std::type_info& type = typeid(*object);
  if (type != typeid(YUB_Container)) return nullptr;
  for (auto& slot : knownPlain_) {
    const std::type_info* none = nullptr;
    if (slot.compare_exchange_strong(none, &type, std::memory_order_relaxed) || none == &type)
      break;
  }
  auto* container = static_cast<YUB_Container*>(object);
  return container->ended() || container->mode != 0 || container->onDemand_ != nullptr
             ? nullptr
             : container;
}

YUB_X* YUB_Container::grownTo(int32_t index) noexcept {
  if (index < 0) return nullptr;
  if (index >= unitCount() && !ContainerAccess::growTo(*this, int64_t{index} + 1)) return nullptr;
  return &unitAt(index)->value;
}

// The common case needs no registers saved and calls nothing: a present member of a short
// name, in a small index. A new one of a short name is appended from the form found.
YUB_X* YUB_Container::memberNamed(const char* name) noexcept {
  if (name == nullptr) return nullptr;
  if (mode == 0 && nameIndex.isSmall()) [[likely]] {
    const uintptr_t form = UnitName::inPlaceForm(name);
    if (form != 0) [[likely]] {
      if (ContainerUnit* unit = nameIndex.findSmall(form)) [[likely]]
        return &unit->value;
      ContainerUnit* made = appendNamed(name, form);
      return made != nullptr ? &made->value : nullptr;
    }
  }
  return memberFoundOrMade(name);
}

[[gnu::noinline]] YUB_X* YUB_Container::memberFoundOrMade(const char* name) noexcept {
  if (*name == '\0') return nullptr;
  ensureUnitsMode();
  ContainerUnit* unit = findUnit(name);
  if (unit == nullptr) unit = appendNamed(name);
  return unit != nullptr ? &unit->value : nullptr;
}

// ---- shared by the handlers ---------------------------------------------------------

ContainerUnit* ContainerAccess::detachAt(YUB_Container& c, int32_t index) noexcept {
  ContainerUnit* unit = c.unitAt(index);
  if (unit == nullptr) return nullptr;
  try {
    std::vector<ContainerUnit*>& list = c.ordered();
    list.erase(list.begin() + index);
  } catch (...) {
    return nullptr;  // no room for the element list: nothing is taken out
  }
  if (!unit->name.empty()) {
    c.nameIndex.erase(unit->name, unit);
  }
  return unit;
}

bool ContainerAccess::growTo(YUB_Container& c, int64_t count) noexcept {
  int64_t more = count - c.unitCount();
  if (more <= 0) return true;
  if (!hasRoomFor(c.unitCount(), more)) return false;
  const int32_t before = c.unitCount();
  if (!c.dense_) {
    try {
      c.order_.reserve(static_cast<std::size_t>(count));
    } catch (...) {
      return false;
    }
  }
  for (int64_t i = 0; i < more; ++i) {
    if (c.appendNew() != nullptr) continue;
    // Units of none hold nothing to release: undo the partial growth directly.
    while (c.unitCount() > before) c.dropNew(c.unitAt(c.unitCount() - 1));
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
      return c.unitAt(k.index)->value.assign(value);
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
