// Container methods that reorder the elements (reverse, the sorts, shuffle) or deal them
// out into other objects ("splite", "polling").
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <numeric>
#include <string>
#include <vector>

#include "container_access.h"
#include "objmodel/named_call.h"
#include "platform/long_work.h"

namespace objmodel {

namespace {

using CA = ContainerAccess;
using platform::LongWork;

// Thrown from a comparison to end a sort that was stopped (a sort has no other way out).
struct SortStopped {};

// Position of a value's kind in sort order: none, ints, reals, strings, every other kind.
int kindRank(const YUB_IX& v) noexcept {
  if (v.isNone()) return 0;
  if (v.isInt()) return 1;
  if (v.isReal()) return 2;
  if (v.isString()) return 3;
  return 4;
}

// The order the sorts use: the value order (kinds first, then ints and reals by number,
// strings without regard to ASCII case, null strings first, the last kind all equal), made
// a strict weak order: NaN sorts after every other real and equal to NaN.
int sortOrder(const YUB_IX& a, const YUB_IX& b) noexcept {
  int ra = kindRank(a), rb = kindRank(b);
  if (ra != rb) return ra < rb ? -1 : 1;
  switch (ra) {
    case 1:
    case 3: return a.compare(&b);
    case 2: {
      double x = 0, y = 0;
      a.getReal(x);
      b.getReal(y);
      bool nx = std::isnan(x), ny = std::isnan(y);
      if (nx || ny) return (nx ? 1 : 0) - (ny ? 1 : 0);
      return x < y ? -1 : (x > y ? 1 : 0);
    }
    default: return 0;
  }
}

unsigned char foldAscii(unsigned char c) noexcept {
  return (c >= 'A' && c <= 'Z') ? static_cast<unsigned char>(c + ('a' - 'A')) : c;
}

bool nameBeforeNoCase(std::string_view a, std::string_view b) noexcept {
  return std::lexicographical_compare(
      a.begin(), a.end(), b.begin(), b.end(), [](char x, char y) {
        return foldAscii(static_cast<unsigned char>(x)) < foldAscii(static_cast<unsigned char>(y));
      });
}

// Sorts the element list only; the name index maps names to units, not positions. The sort
// checks for a stop as it compares (LongWork, a step for each comparison; the script lock is
// kept, the elements being script values) and works on a copy of the list, taking its
// place only when done: a stopped sort answers 0 and leaves the order as it was.
template <typename Before>
uint8_t sortUnits(YUB_Container& self, const YUB_CallRecord& record, Before before) {
  if (!argcIs(&record, 0)) return 0;
  self.ensureUnitsMode();
  std::vector<ContainerUnit*> sorted = CA::units(self);
  LongWork steps(LongWork::Lock::Keep, platform::kStepsPerCheck);
  try {
    std::stable_sort(sorted.begin(), sorted.end(),
                     [&](const ContainerUnit* a, const ContainerUnit* b) {
                       if (steps.step()) throw SortStopped{};
                       return before(*a, *b);
                     });
  } catch (const SortStopped&) {
    return 0;
  }
  CA::units(self) = std::move(sorted);
  return 1;
}

// A copy of the element's name as a string value and of its value, taken before a call
// that could change or free the element.
struct ElementCopy {
  YUB_X name;
  YUB_X value;
};
ElementCopy copyOf(const ContainerUnit& unit) {
  return ElementCopy{YUB_X(unit.name.c_str()), unit.value};
}

}  // namespace

uint8_t methodReverse(YUB_Container& self, YUB_CallRecord& record) {
  if (!argcIs(&record, 0)) return 0;
  self.ensureUnitsMode();
  std::reverse(CA::units(self).begin(), CA::units(self).end());
  return 1;
}

uint8_t methodSortingByPropName(YUB_Container& self, YUB_CallRecord& record) {
  // Names order their bytes as unsigned values; the empty name comes first.
  return sortUnits(self, record, [](const ContainerUnit& a, const ContainerUnit& b) {
    return a.name.view() < b.name.view();
  });
}

uint8_t methodSortingByPropNameNoCase(YUB_Container& self, YUB_CallRecord& record) {
  return sortUnits(self, record, [](const ContainerUnit& a, const ContainerUnit& b) {
    return nameBeforeNoCase(a.name, b.name);
  });
}

uint8_t methodSortingByPropVal(YUB_Container& self, YUB_CallRecord& record) {
  return sortUnits(self, record, [](const ContainerUnit& a, const ContainerUnit& b) {
    return sortOrder(a.value, b.value) < 0;
  });
}

// Sorts by a property of the objects the elements hold: first the elements that hold no
// object, then those whose object does not answer "get" with the key, then the rest by the
// property's value. Each property is read exactly once, before sorting, so an object that
// answers differently from call to call cannot upset the sort; the key lives in this call,
// so concurrent sorts need no shared state. When the "get" calls change this container's
// elements, the container is left as it is and the answer is 0.
uint8_t methodSortingBySubObjPropVal(YUB_Container& self, YUB_CallRecord& record) {
  const YUB_X* keyArg = argcIs(&record, 1) ? argAt(&record, 0) : nullptr;
  if (keyArg == nullptr) return 0;
  Key key = readKey(keyArg);
  if (key.kind == Key::Other) return 0;
  self.ensureUnitsMode();
  if (key.kind == Key::Index && key.index < 0) return 1;  // every element compares equal

  const std::vector<ContainerUnit*> before = CA::units(self);
  const std::size_t n = before.size();
  // Copies keep each element's object alive while the other objects are asked.
  std::vector<YUB_X> held(n);
  for (std::size_t i = 0; i < n; ++i) held[i] = before[i]->value;
  YUB_X keyValue;
  if (key.kind == Key::Index) keyValue.setInt(key.index);
  else keyValue.setString(key.name);

  struct SortKey {
    int group;  // 0 no object, 1 object without the property, 2 with it
    YUB_X property;
  };
  std::vector<SortKey> keys(n);
  // A stop leaves the order as it was (see sortUnits).
  LongWork steps(LongWork::Lock::Keep, platform::kStepsPerCheck);
  for (std::size_t i = 0; i < n; ++i) {
    if (steps.step()) return 0;
    if (!held[i].isObject()) continue;
    keys[i].group = 1;
    YUB_IEntry* object = held[i].getObject();
    if (object != nullptr && sendCall(object, "get", &keys[i].property, {&keyValue}) == 1)
      keys[i].group = 2;
  }
  if (CA::units(self) != before) return 0;

  std::vector<std::size_t> order(n);
  std::iota(order.begin(), order.end(), std::size_t{0});
  try {
    std::stable_sort(order.begin(), order.end(), [&](std::size_t a, std::size_t b) {
      if (steps.step()) throw SortStopped{};
      if (keys[a].group != keys[b].group) return keys[a].group < keys[b].group;
      return keys[a].group == 2 && sortOrder(keys[a].property, keys[b].property) < 0;
    });
  } catch (const SortStopped&) {
    return 0;
  }
  auto& units = CA::units(self);
  for (std::size_t i = 0; i < n; ++i) units[i] = before[order[i]];
  return 1;
}

// Swaps each position in turn with one chosen by "Util::randomInt". The random int may be
// any int (a script can replace the service), so its magnitude is taken in 64 bits.
uint8_t methodShuffle(YUB_Container& self, YUB_CallRecord& record) {
  if (!argcIs(&record, 0)) return 0;
  self.ensureUnitsMode();
  const int32_t n = self.unitCount();
  for (int32_t i = 0; i < n; ++i) {
    YUB_X random;
    int32_t value = 0;
    if (sendRuntime("Util::randomInt", &random) != 1 || !random.isInt() || !random.getInt(value))
      return 0;
    if (self.unitCount() != n) return 0;  // a replaced service changed this container
    int64_t r = std::llabs(int64_t{value}) % n;
    std::swap(CA::units(self)[i], CA::units(self)[r]);
  }
  return 1;
}

// splite(names, values): both emptied, then each element's name (as a string) goes to
// names and a copy of its value to values.
uint8_t methodSplite(YUB_Container& self, YUB_CallRecord& record) {
  if (!argcIs(&record, 2)) return 0;
  YUB_IEntry* names = objectAt(record, 0);
  YUB_IEntry* values = objectAt(record, 1);
  if (names == nullptr || values == nullptr) return 0;
  self.ensureUnitsMode();
  if (!answersTrue(names, "isObject") || !answersTrue(values, "isObject")) return 0;
  sendCall(names, "clear", nullptr);
  sendCall(values, "clear", nullptr);
  const int32_t n = self.unitCount();  // read after the clears: a target may be this container
  for (int32_t i = 0; i < n; ++i) {
    ContainerUnit* unit = self.unitAt(i);
    if (unit == nullptr) break;
    ElementCopy element = copyOf(*unit);
    if (sendCall(names, "add", nullptr, {&element.name}) != 1) return 0;
    if (sendCall(values, "add", nullptr, {&element.value}) != 1) return 0;
  }
  return 1;
}

// polling(t1 .. tK), K from 2 to 6: target k receives the elements at k-1, k-1+K, ...;
// a nameless element with "add"(value), a named one with "set"(name, value).
uint8_t methodPolling(YUB_Container& self, YUB_CallRecord& record) {
  const int count = record.argc;
  if (count < 2 || count > 6) return 0;
  YUB_IEntry* targets[6] = {};
  for (int k = 0; k < count; ++k)
    if ((targets[k] = objectAt(record, k)) == nullptr) return 0;
  self.ensureUnitsMode();
  for (int k = 0; k < count; ++k) {
    YUB_IEntry* target = targets[k];
    if (!answersTrue(target, "isObject") || sendCall(target, "clear", nullptr) != 1) return 0;
    const int32_t n = self.unitCount();
    for (int32_t at = k; at < n; at += count) {
      ContainerUnit* unit = self.unitAt(at);
      if (unit == nullptr) break;
      ElementCopy element = copyOf(*unit);
      uint8_t answer = unit->name.empty()
                           ? sendCall(target, "add", nullptr, {&element.value})
                           : sendCall(target, "set", nullptr, {&element.name, &element.value});
      if (answer != 1) return 0;
    }
  }
  return 1;
}

}  // namespace objmodel
