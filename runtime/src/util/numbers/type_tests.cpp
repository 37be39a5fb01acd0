// The type and sign tests: one value in, int 1 or 0 out.
#include <cmath>
#include <cstdint>

#include "objmodel/named_call.h"
#include "util/family.h"
#include "util/handler.h"
#include "util/numbers/operands.h"

namespace util {
namespace {

using namespace operands;

// Kind tests answer for every kind.
template <uint8_t (YUB_IX::*Test)() const noexcept>
uint8_t kindTest(YUB_IEntry*, YUB_CallRecord* r) noexcept {
  if (!argsAre(r, 1)) return 0;
  if (noResultWanted(r)) return 1;
  return answerInt(r, (arg(r, 0)->*Test)() ? 1 : 0);
}

// A method, object or reference value whose pointer is null.
uint8_t isNull(YUB_IEntry*, YUB_CallRecord* r) noexcept {
  if (!argsAre(r, 1)) return 0;
  if (noResultWanted(r)) return 1;
  const YUB_IX* v = arg(r, 0);
  bool null = (v->isMethod() && v->getMethod() == nullptr) ||
              (v->isObject() && v->getObject() == nullptr) ||
              (v->isRef() && v->getRef() == nullptr);
  return answerInt(r, null ? 1 : 0);
}

// An empty (or null) string, or an object answering "isEmpty" with 1; a null object is
// refused, every other kind gives 0.
uint8_t isEmpty(YUB_IEntry*, YUB_CallRecord* r) noexcept {
  if (!argsAre(r, 1)) return 0;
  if (noResultWanted(r)) return 1;
  const YUB_IX* v = arg(r, 0);
  if (v->isString()) return answerInt(r, stringOf(v).empty() ? 1 : 0);
  if (v->isObject()) {
    YUB_IEntry* object = v->getObject();
    if (object == nullptr) return 0;
    YUB_X answer;
    int32_t flag = 0;
    bool empty = objmodel::sendCall(object, "isEmpty", &answer) == 1 && answer.getInt(flag) &&
                 flag == 1;
    return answerInt(r, empty ? 1 : 0);
  }
  return answerInt(r, 0);
}

// Tests of a number's value; other kinds are refused.
template <bool (*Test)(double)>
uint8_t numberTest(YUB_IEntry*, YUB_CallRecord* r) noexcept {
  if (!argsAre(r, 1)) return 0;
  if (noResultWanted(r)) return 1;
  double x = 0.0;
  if (!readReal(arg(r, 0), x)) return 0;
  return answerInt(r, Test(x) ? 1 : 0);
}

bool positive(double x) { return x > 0.0; }
bool negative(double x) { return x < 0.0; }
bool zero(double x) { return x == 0.0; }
bool nan(double x) { return std::isnan(x); }
bool notFinite(double x) { return !std::isfinite(x); }

constexpr Row kRows[] = {
    {"Util::isNone", &kindTest<&YUB_IX::isNone>},
    {"Util::isNumber", &kindTest<&YUB_IX::isNumber>},
    {"Util::isInt", &kindTest<&YUB_IX::isInt>},
    {"Util::isReal", &kindTest<&YUB_IX::isReal>},
    {"Util::isString", &kindTest<&YUB_IX::isString>},
    {"Util::isMethod", &kindTest<&YUB_IX::isMethod>},
    {"Util::isObject", &kindTest<&YUB_IX::isObject>},
    {"Util::isNULL", &isNull},
    {"Util::isEmpty", &isEmpty},
    {"Util::isPositive", &numberTest<&positive>},
    {"Util::isNegtive", &numberTest<&negative>},
    {"Util::isZero", &numberTest<&zero>},
    {"Util::isNaN", &numberTest<&nan>},
    {"Util::isInf", &numberTest<&notFinite>},
};

}  // namespace

std::span<const Row> typeTestRows() { return kRows; }

}  // namespace util
