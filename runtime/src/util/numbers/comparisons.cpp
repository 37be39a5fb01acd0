// The comparison operators and "Util::compare". Texts compare byte by byte, case
// included; two values of any other kind (objects, none, methods) are never equal.
#include <cstdint>
#include <cstring>

#include "util/family.h"
#include "util/handler.h"
#include "util/numbers/operands.h"

namespace util {
namespace {

using namespace operands;

// Byte equality of two texts; a null string reads as empty.
bool sameText(const YUB_IX* a, const YUB_IX* b) noexcept {
  const char* x = a->getCStr();
  const char* y = b->getCStr();
  return std::strcmp(x ? x : "", y ? y : "") == 0;
}

// 1 when equal, 0 when not (every pair of kinds has an answer).
int32_t equal(const YUB_IX* a, const YUB_IX* b) noexcept {
  NumberPair p = readPair(a, b);
  if (p.kind == NumberPair::Ints) return p.i1 == p.i2;
  if (p.kind == NumberPair::Reals) return p.r1 == p.r2;
  if (a->isString() && b->isString()) return sameText(a, b);
  return 0;
}

uint8_t equals(YUB_IEntry*, YUB_CallRecord* r) noexcept {
  if (!argsAre(r, 2)) return 0;
  if (noResultWanted(r)) return 1;
  return answerInt(r, equal(arg(r, 0), arg(r, 1)));
}

uint8_t notEquals(YUB_IEntry*, YUB_CallRecord* r) noexcept {
  if (!argsAre(r, 2)) return 0;
  if (noResultWanted(r)) return 1;
  return answerInt(r, 1 - equal(arg(r, 0), arg(r, 1)));
}

// The ordering operators take numbers only.
template <typename Compare>
uint8_t order(YUB_CallRecord* r, Compare compare) noexcept {
  if (!argsAre(r, 2)) return 0;
  if (noResultWanted(r)) return 1;
  NumberPair p = readPair(arg(r, 0), arg(r, 1));
  if (p.kind == NumberPair::Ints) return answerInt(r, compare(p.i1, p.i2) ? 1 : 0);
  if (p.kind == NumberPair::Reals) return answerInt(r, compare(p.r1, p.r2) ? 1 : 0);
  return 0;
}

uint8_t less(YUB_IEntry*, YUB_CallRecord* r) noexcept {
  return order(r, [](auto a, auto b) { return a < b; });
}
uint8_t lessEqual(YUB_IEntry*, YUB_CallRecord* r) noexcept {
  return order(r, [](auto a, auto b) { return a <= b; });
}
uint8_t greater(YUB_IEntry*, YUB_CallRecord* r) noexcept {
  return order(r, [](auto a, auto b) { return a > b; });
}
uint8_t greaterEqual(YUB_IEntry*, YUB_CallRecord* r) noexcept {
  return order(r, [](auto a, auto b) { return a >= b; });
}

// Texts as unsigned bytes, a prefix before the longer text, a null string before every
// other string.
int32_t compareTexts(const char* a, const char* b) noexcept {
  if (a == nullptr || b == nullptr) return (a != nullptr) - (b != nullptr);
  int c = std::strcmp(a, b);  // strcmp compares as unsigned char
  return (c > 0) - (c < 0);
}

// -1, 0 or 1; a NaN on either side gives 0.
uint8_t compare(YUB_IEntry*, YUB_CallRecord* r) noexcept {
  if (!argsAre(r, 2)) return 0;
  if (noResultWanted(r)) return 1;
  YUB_IX* a = arg(r, 0);
  YUB_IX* b = arg(r, 1);
  NumberPair p = readPair(a, b);
  if (p.kind == NumberPair::Ints) return answerInt(r, (p.i1 > p.i2) - (p.i1 < p.i2));
  if (p.kind == NumberPair::Reals) return answerInt(r, (p.r1 > p.r2) - (p.r1 < p.r2));
  if (a->isString() && b->isString())
    return answerInt(r, compareTexts(a->getCStr(), b->getCStr()));
  return 0;
}

constexpr Row kRows[] = {
    {"Util::compare", &compare},
    {"Util::==", &equals},
    {"Util::!=", &notEquals},
    {"Util::<", &less},
    {"Util::<=", &lessEqual},
    {"Util::>", &greater},
    {"Util::>=", &greaterEqual},
};

}  // namespace

std::span<const Row> comparisonRows() { return kRows; }

}  // namespace util
