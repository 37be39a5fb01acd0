// Container methods that build this container from other objects ("append", "merge",
// "intersection", "union", "sub") and copy a range of elements into a new object
// ("getSubset", "getLeft", "getRightFrom", "getRight").
#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

#include "container_access.h"
#include "objmodel/named_call.h"

namespace objmodel {

namespace {

using CA = ContainerAccess;

// The element count of a source that answers "isObject"; -1 when it does not, or when
// "getSize" gives no int.
int32_t sizeOfSource(YUB_IEntry* source) noexcept {
  if (!answersTrue(source, "isObject")) return -1;
  YUB_X size;
  int32_t n = -1;
  if (sendCall(source, "getSize", &size) != 1 || !size.isInt() || !size.getInt(n)) return -1;
  return n;
}

bool isNamed(const YUB_X& name) noexcept {
  const char* text = name.getCStr();
  return text != nullptr && *text != '\0';
}

// Puts the elements of source that keep(name) accepts into self with "set" semantics: a
// named element replaces the value of one of the same name, a nameless one is appended.
// The source's size is read once, so a container appended to itself ends. Elements whose
// "get" answers 0 are skipped; a failing put stops with 0.
template <typename Keep>
uint8_t putElements(YUB_Container& self, YUB_IEntry* source, Keep keep) {
  const int32_t n = sizeOfSource(source);
  if (n < 0) return 0;
  for (int32_t i = 0; i < n; ++i) {
    YUB_X index(i), name, value;
    if (sendCall(source, "get", &value, {&index, &name}) != 1) continue;
    if (!keep(name)) continue;
    if (!CA::setByKey(self, &name, &value)) return 0;
  }
  return 1;
}

// The two sources of the binary set methods; both null unless the record carries two
// object values holding objects that answer "isObject".
struct Sources {
  YUB_IEntry* a = nullptr;
  YUB_IEntry* b = nullptr;
};
Sources sourcesOf(const YUB_CallRecord& record) noexcept {
  if (!argcIs(&record, 2)) return {};
  Sources s{objectAt(record, 0), objectAt(record, 1)};
  if (s.a == nullptr || s.b == nullptr) return {};
  if (!answersTrue(s.a, "isObject") || !answersTrue(s.b, "isObject")) return {};
  return s;
}

// b's answer to "have"(name), as a flag.
bool answersHave(YUB_IEntry* b, YUB_X& name) noexcept {
  YUB_X result;
  int32_t flag = 0;
  return sendCall(b, "have", &result, {&name}) == 1 && result.getInt(flag) && flag != 0;
}

// this = the named elements of a for which b's "have"(name) is (or is not) non-zero.
uint8_t filterByNames(YUB_Container& self, const YUB_CallRecord& record, bool wanted) {
  Sources s = sourcesOf(record);
  if (s.a == nullptr) return 0;
  self.removeAll();
  return putElements(self, s.a, [&](YUB_X& name) {
    return isNamed(name) && answersHave(s.b, name) == wanted;
  });
}

// ---- ranges ---------------------------------------------------------------------------

// A position argument: an int as it is, or a string naming an element (its index). False
// for any other kind and for a name that is not present.
bool readPosition(const YUB_Container& self, const YUB_X* arg, int64_t& out) noexcept {
  Key key = readKey(arg);
  if (key.kind == Key::Index) out = key.index;
  else if (key.kind == Key::Name) out = self.indexOfName(key.name);
  else return false;
  return out >= 0 || key.kind == Key::Index;
}

// Copies the elements in [from, to) into the result, made an object with
// "Util::assureObject" and cleared. A negative position counts from the end once; the range
// is then clamped to the elements. The elements are copied out before the result object is
// cleared, so a result that holds this very container still receives them.
uint8_t copyRange(YUB_Container& self, YUB_CallRecord& record, int64_t from, int64_t to) {
  self.ensureUnitsMode();
  const int64_t size = self.unitCount();
  if (from < 0) from += size;
  if (to < 0) to += size;
  to = std::clamp<int64_t>(to, 0, size);
  from = std::max<int64_t>(from, 0);
  std::vector<std::pair<YUB_X, YUB_X>> picked;  // (name, value); a nameless name is ""
  for (int64_t i = from; i < to; ++i) {
    const ContainerUnit* unit = self.unitAt(static_cast<int32_t>(i));
    picked.emplace_back(YUB_X(unit->name.c_str()), unit->value);
  }
  if (sendRuntime("Util::assureObject", nullptr, {record.result}) != 1) return 0;
  YUB_X target(record.result->getObject());  // holds it while it is filled
  if (sendCall(target.getObject(), "clear", nullptr) != 1) return 0;
  for (auto& [name, value] : picked) {
    if (isNamed(name)) sendCall(target.getObject(), "set", nullptr, {&name, &value});
    else sendCall(target.getObject(), "add", nullptr, {&value});
  }
  return 1;
}

// The argument checks every range method shares: count, then each position (int or a
// present name). Positions are read before the mode rule, so a call that wants no result
// changes nothing.
bool readPositions(YUB_Container& self, const YUB_CallRecord& record, int count, int64_t* out) {
  if (!argcIs(&record, static_cast<uint16_t>(count)) || !argsPresent(&record)) return false;
  for (int i = 0; i < count; ++i)
    if (!readPosition(self, record.argv[i], out[i])) return false;
  return true;
}

}  // namespace

uint8_t methodAppend(YUB_Container& self, YUB_CallRecord& record) {
  YUB_IEntry* source = argcIs(&record, 1) ? objectAt(record, 0) : nullptr;
  if (source == nullptr) return 0;
  self.ensureUnitsMode();
  return putElements(self, source, [](YUB_X&) { return true; });
}

uint8_t methodMerge(YUB_Container& self, YUB_CallRecord& record) {
  Sources s = sourcesOf(record);
  if (s.a == nullptr) return 0;
  if (!self.copyFrom(s.a)) return 0;
  return putElements(self, s.b, [](YUB_X&) { return true; });
}

uint8_t methodIntersection(YUB_Container& self, YUB_CallRecord& record) {
  return filterByNames(self, record, true);
}

uint8_t methodSub(YUB_Container& self, YUB_CallRecord& record) {
  return filterByNames(self, record, false);
}

// this = a without its none values and nameless elements, then the named elements of b.
uint8_t methodUnion(YUB_Container& self, YUB_CallRecord& record) {
  Sources s = sourcesOf(record);
  if (s.a == nullptr) return 0;
  if (!self.copyFrom(s.a)) return 0;
  std::vector<ContainerUnit*> dropped;
  for (int32_t i = 0; i < self.unitCount();) {
    const ContainerUnit* unit = self.unitAt(i);
    if (unit->name.empty() || unit->value.isNone()) dropped.push_back(CA::detachAt(self, i));
    else ++i;
  }
  CA::freeUnits(self, dropped);
  return putElements(self, s.b, [](YUB_X& name) { return isNamed(name); });
}

uint8_t methodGetSubset(YUB_Container& self, YUB_CallRecord& record) {
  int64_t at[2];
  if (!readPositions(self, record, 2, at)) return 0;
  if (record.result == nullptr) return 1;
  return copyRange(self, record, at[0], at[1]);
}

uint8_t methodGetLeft(YUB_Container& self, YUB_CallRecord& record) {
  int64_t n;
  if (!readPositions(self, record, 1, &n)) return 0;
  if (record.result == nullptr) return 1;
  return copyRange(self, record, 0, n);
}

uint8_t methodGetRightFrom(YUB_Container& self, YUB_CallRecord& record) {
  int64_t k;
  if (!readPositions(self, record, 1, &k)) return 0;
  if (record.result == nullptr) return 1;
  self.ensureUnitsMode();
  return copyRange(self, record, k, self.unitCount());
}

// The last n elements; n at or above the size gives them all, a negative n none.
uint8_t methodGetRight(YUB_Container& self, YUB_CallRecord& record) {
  int64_t n;
  if (!readPositions(self, record, 1, &n)) return 0;
  if (record.result == nullptr) return 1;
  self.ensureUnitsMode();
  const int64_t size = self.unitCount();
  return copyRange(self, record, std::max<int64_t>(size - n, 0), size);
}

}  // namespace objmodel
