// The text of a value: "Util::toString", which every print, trace, join and concatenation
// service uses, and "Util::toStringWithFormat" with a script's own format.
#include <cmath>
#include <cstdint>
#include <string>

#include "platform/numtext.h"
#include "util/family.h"
#include "util/handler.h"
#include "util/numbers/checked_format.h"
#include "util/numbers/operands.h"

namespace util {
namespace {

using namespace operands;

// Smallest magnitude written with four decimals: 1e-5 as a single-precision value
// widened to double, the bound the system has always used.
constexpr double kSmallestFixed = 9.999999747378752e-06;
// Magnitudes from here on are written in exponent form.
constexpr double kLargestFixed = 1000000.0;

// "%.4f" for zero (either sign) and for magnitudes in [kSmallestFixed, kLargestFixed),
// else "%le" with three exponent digits; infinities and NaN take the exponent branch.
std::string realText(double x) {
  double magnitude = std::fabs(x);
  if (x == 0.0 || (magnitude >= kSmallestFixed && magnitude < kLargestFixed))
    return platform::formatFixed(x, 4);
  return platform::formatExp(x, 6);
}

// An object's own text: its answer to "toString" when that is a string, else "".
uint8_t answerObjectText(YUB_CallRecord* r, YUB_IEntry* object) noexcept {
  YUB_X answer;
  if (object != nullptr) objmodel::sendCall(object, "toString", &answer);
  const char* text = answer.isString() ? answer.getCStr() : nullptr;
  return answerText(r, text ? text : "");
}

uint8_t toString(YUB_IEntry*, YUB_CallRecord* r) noexcept {
  if (!argsAre(r, 1)) return 0;
  if (noResultWanted(r)) return 1;
  const YUB_IX* v = arg(r, 0);
  Number n = readNumber(v);
  if (n.kind == Number::Int)
    return guarded([&]() -> uint8_t { return answerText(r, platform::formatInt(n.i)); });
  if (n.kind == Number::Real)
    return guarded([&]() -> uint8_t { return answerText(r, realText(n.r)); });
  if (v->isString()) return answerText(r, stringOf(v).data());
  if (v->isNone()) return answerText(r, "");
  if (v->isObject()) return answerObjectText(r, v->getObject());
  return 0;
}

// (value, format): a real (tested first) or an int is formatted with the format, which
// must be a string holding one conversion of the value's kind; a string, none or object
// value gives its "Util::toString" text and the format is not read.
uint8_t toStringWithFormat(YUB_IEntry*, YUB_CallRecord* r) noexcept {
  if (!argsAre(r, 2)) return 0;
  if (noResultWanted(r)) return 1;
  const YUB_IX* v = arg(r, 0);
  const YUB_IX* format = arg(r, 1);
  Number n = readNumber(v);
  if (n.kind != Number::Other) {
    if (!format->isString() || format->getCStr() == nullptr) return 0;
    std::string text;
    bool formatted = n.kind == Number::Real ? formatRealChecked(format->getCStr(), n.r, text)
                                            : formatIntChecked(format->getCStr(), n.i, text);
    return formatted ? answerText(r, text) : 0;
  }
  if (v->isString() || v->isNone() || v->isObject())
    return callService("Util::toString", r->result, {r->argv[0]});
  return 0;
}

constexpr Row kRows[] = {
    {"Util::toString", &toString},
    {"Util::toStringWithFormat", &toStringWithFormat},
};

}  // namespace

std::span<const Row> numberTextRows() { return kRows; }

}  // namespace util
