// Numeric constants, conversions to numbers, radix texts, angles and the pseudo-random
// numbers of the C runtime's generator.
#include <charconv>
#include <cmath>
#include <cstdint>
#include <limits>

#include "platform/crtrand.h"
#include "platform/numtext.h"
#include "util/family.h"
#include "util/handler.h"
#include "util/numbers/operands.h"

namespace util {
namespace {

using namespace operands;

constexpr int32_t kIntMin = std::numeric_limits<int32_t>::min();
constexpr double kPi = 3.141592653589793;

// ---- constants ----------------------------------------------------------------------------

template <const double* Value>
uint8_t realConstant(YUB_IEntry*, YUB_CallRecord* r) noexcept {
  if (r->argc != 0) return 0;
  if (noResultWanted(r)) return 1;
  return answerReal(r, *Value);
}

template <int32_t Value>
uint8_t intConstant(YUB_IEntry*, YUB_CallRecord* r) noexcept {
  if (r->argc != 0) return 0;
  if (noResultWanted(r)) return 1;
  return answerInt(r, Value);
}

constexpr double kE = 2.718281828459045;
constexpr double kPiValue = kPi;
// Eight decimals, as scripts have always got it (not the full-precision root).
constexpr double kSqrt2 = 1.41421356;
constexpr double kMinReal = 2.2250738585072014e-308;  // smallest normal double
constexpr double kMaxReal = 1.7976931348623157e308;   // largest double

// The gap from x to the next larger double; 0.0 where adding 0.1 no longer changes x.
uint8_t getUlp(YUB_IEntry*, YUB_CallRecord* r) noexcept {
  if (!argsAre(r, 1)) return 0;
  if (noResultWanted(r)) return 1;
  double x = 0.0;
  if (!readReal(arg(r, 0), x)) return 0;
  // Compared first: for an infinity the difference below would be infinity minus itself.
  if (x + 0.1 == x) return answerReal(r, 0.0);
  return answerReal(r, std::nextafter(x, x + 0.1) - x);
}

// ---- conversions to numbers -----------------------------------------------------------------

uint8_t toReal(YUB_IEntry*, YUB_CallRecord* r) noexcept {
  if (!argsAre(r, 1)) return 0;
  if (noResultWanted(r)) return 1;
  const YUB_IX* v = arg(r, 0);
  double x = 0.0;
  if (readReal(v, x)) return answerReal(r, x);
  if (v->isString()) return answerReal(r, platform::parseReal(stringOf(v)));
  return 0;
}

// Reals round half away from zero (the value's own getInt adds 0.5 and truncates);
// NaN and everything outside the 32-bit range give INT_MIN.
uint8_t toInt(YUB_IEntry*, YUB_CallRecord* r) noexcept {
  if (!argsAre(r, 1)) return 0;
  if (noResultWanted(r)) return 1;
  const YUB_IX* v = arg(r, 0);
  Number n = readNumber(v);
  if (n.kind == Number::Int) return answerInt(r, n.i);
  if (n.kind == Number::Real) {
    double rounded = std::round(n.r);
    bool fits = rounded >= -2147483648.0 && rounded <= 2147483647.0;
    return answerInt(r, fits ? static_cast<int32_t>(rounded) : kIntMin);
  }
  if (v->isString()) return answerInt(r, platform::parseInt(stringOf(v)));
  return 0;
}

// ---- radix texts ----------------------------------------------------------------------------

// Digits of an int in base 2, 8 or 16 (the 32-bit pattern read as unsigned, lower-case
// digits) or 10 (signed); no prefix, no leading zeros.
template <int Base>
uint8_t radixText(YUB_IEntry*, YUB_CallRecord* r) noexcept {
  if (!argsAre(r, 1)) return 0;
  if (noResultWanted(r)) return 1;
  int32_t value = 0;
  if (!intArg(arg(r, 0), value)) return 0;
  char digits[40];
  std::to_chars_result end =
      Base == 10 ? std::to_chars(digits, digits + sizeof digits - 1, value)
                 : std::to_chars(digits, digits + sizeof digits - 1, static_cast<uint32_t>(value),
                                 Base);
  *end.ptr = '\0';
  return answerText(r, digits);
}

// ---- angles -----------------------------------------------------------------------------------

uint8_t toDegrees(YUB_IEntry*, YUB_CallRecord* r) noexcept {
  if (!argsAre(r, 1)) return 0;
  if (noResultWanted(r)) return 1;
  double x = 0.0;
  if (!readReal(arg(r, 0), x)) return 0;
  return answerReal(r, x * 180.0 / kPi);
}

uint8_t toRadians(YUB_IEntry*, YUB_CallRecord* r) noexcept {
  if (!argsAre(r, 1)) return 0;
  if (noResultWanted(r)) return 1;
  double x = 0.0;
  if (!readReal(arg(r, 0), x)) return 0;
  return answerReal(r, x * kPi / 180.0);
}

// ---- random numbers ---------------------------------------------------------------------------
// The generator is drawn only when a result is wanted.

uint8_t randomInt(YUB_IEntry*, YUB_CallRecord* r) noexcept {
  if (r->argc != 0) return 0;
  if (noResultWanted(r)) return 1;
  return answerInt(r, platform::crtRand());
}

// 0.0 to 1.0, both ends included.
uint8_t randomReal(YUB_IEntry*, YUB_CallRecord* r) noexcept {
  if (r->argc != 0) return 0;
  if (noResultWanted(r)) return 1;
  return answerReal(r, platform::crtRand() / 32767.0);
}

constexpr Row kRows[] = {
    {"Util::getE", &realConstant<&kE>},
    {"Util::getPI", &realConstant<&kPiValue>},
    {"Util::getSqrt2", &realConstant<&kSqrt2>},
    {"Util::getMinReal", &realConstant<&kMinReal>},
    {"Util::getMaxReal", &realConstant<&kMaxReal>},
    {"Util::getMinInt", &intConstant<kIntMin>},
    {"Util::getMaxInt", &intConstant<std::numeric_limits<int32_t>::max()>},
    {"Util::getUlp", &getUlp},
    {"Util::toReal", &toReal},
    {"Util::toInt", &toInt},
    {"Util::toBin", &radixText<2>},
    {"Util::toOct", &radixText<8>},
    {"Util::toDec", &radixText<10>},
    {"Util::toHex", &radixText<16>},
    {"Util::toDegrees", &toDegrees},
    {"Util::toRadians", &toRadians},
    {"Util::randomReal", &randomReal},
    {"Util::randomInt", &randomInt},
    {"Util::rand", &randomInt},
};

}  // namespace

std::span<const Row> numberRows() { return kRows; }

}  // namespace util
