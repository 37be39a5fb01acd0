// Rounding, the wrapped integer products (factorial, permutations, combinations) and the
// real functions of the C library, plus the gamma approximation scripts have always used.
#include <cmath>
#include <cstdint>
#include <limits>

#include "util/family.h"
#include "util/handler.h"
#include "util/numbers/operands.h"

namespace util {
namespace {

using namespace operands;

constexpr int32_t kIntMin = std::numeric_limits<int32_t>::min();

// ---- rounding -------------------------------------------------------------------------------

// A real argument only (an int is refused).
template <double (*F)(double)>
uint8_t realToReal(YUB_IEntry*, YUB_CallRecord* r) noexcept {
  if (!argsAre(r, 1)) return 0;
  if (noResultWanted(r)) return 1;
  double x = 0.0;
  if (!arg(r, 0)->isReal() || !arg(r, 0)->getReal(x)) return 0;
  return answerReal(r, F(x));
}

double ceilOf(double x) { return std::ceil(x); }
double floorOf(double x) { return std::floor(x); }

// Half away from zero; NaN and everything outside the 32-bit range give INT_MIN.
uint8_t round(YUB_IEntry*, YUB_CallRecord* r) noexcept {
  if (!argsAre(r, 1)) return 0;
  if (noResultWanted(r)) return 1;
  double x = 0.0;
  if (!arg(r, 0)->isReal() || !arg(r, 0)->getReal(x)) return 0;
  double rounded = std::round(x);
  bool fits = rounded >= -2147483648.0 && rounded <= 2147483647.0;
  return answerInt(r, fits ? static_cast<int32_t>(rounded) : kIntMin);
}

// ---- wrapped integer products -------------------------------------------------------------
// Products of consecutive integers modulo 2^32. Any 34 consecutive factors hold 2^32
// (34! has 32 factors of two), so a product stops as soon as it is 0: at most 34 steps,
// whatever the count.

// from * (from + 1) * ... * to, wrapped; from <= to.
uint32_t wrappedRange(int32_t from, int32_t to) noexcept {
  uint32_t product = 1;
  for (int64_t i = from; i <= to && product != 0; ++i) product *= static_cast<uint32_t>(i);
  return product;
}

// 0 for 0; n·(n−1)···1 for n > 0; n·(n+1)···(−1) for n < 0.
uint8_t factorial(YUB_IEntry*, YUB_CallRecord* r) noexcept {
  if (!argsAre(r, 1)) return 0;
  if (noResultWanted(r)) return 1;
  int32_t n = 0;
  if (!intArg(arg(r, 0), n)) return 0;
  if (n == 0) return answerInt(r, 0);
  uint32_t product = n > 0 ? wrappedRange(1, n) : wrappedRange(n, -1);
  return answerInt(r, static_cast<int32_t>(product));
}

// Two int arguments.
bool readInts(const YUB_CallRecord* r, int32_t& n, int32_t& k) noexcept {
  return intArg(arg(r, 0), n) && intArg(arg(r, 1), k);
}

// n·(n−1)···(n−k+1); n <= 0 or n < k is out of range (result cleared); k <= 0 gives 0.
uint8_t permutation(YUB_IEntry*, YUB_CallRecord* r) noexcept {
  if (!argsAre(r, 2)) return 0;
  if (noResultWanted(r)) return 1;
  int32_t n = 0, k = 0;
  if (!readInts(r, n, k)) return 0;
  if (n <= 0 || n < k) return clearResult(r);
  if (k <= 0) return answerInt(r, 0);
  return answerInt(r, static_cast<int32_t>(wrappedRange(n - k + 1, n)));
}

// (n−k+1)···n divided by k!, both wrapped to signed 32 bits as the products always were.
// n < 1 or n < k is out of range; so is a k! that wraps to 0 (every k of 34 and more),
// which would otherwise divide by zero.
uint8_t combination(YUB_IEntry*, YUB_CallRecord* r) noexcept {
  if (!argsAre(r, 2)) return 0;
  if (noResultWanted(r)) return 1;
  int32_t n = 0, k = 0;
  if (!readInts(r, n, k)) return 0;
  if (n < 1 || n < k) return clearResult(r);
  if (k <= 0) return answerInt(r, 0);
  auto divisor = static_cast<int32_t>(wrappedRange(1, k));
  if (divisor == 0) return clearResult(r);
  auto dividend = static_cast<int32_t>(wrappedRange(n - k + 1, n));
  return answerInt(r, wrapDiv(dividend, divisor));
}

// ---- real functions -------------------------------------------------------------------------

// One number (an int widens); the result is a real.
template <double (*F)(double)>
uint8_t realFunction(YUB_IEntry*, YUB_CallRecord* r) noexcept {
  if (!argsAre(r, 1)) return 0;
  if (noResultWanted(r)) return 1;
  double x = 0.0;
  if (!readReal(arg(r, 0), x)) return 0;
  return answerReal(r, F(x));
}

// Two numbers; the result is a real.
template <double (*F)(double, double)>
uint8_t realFunction2(YUB_IEntry*, YUB_CallRecord* r) noexcept {
  if (!argsAre(r, 2)) return 0;
  if (noResultWanted(r)) return 1;
  double x = 0.0, y = 0.0;
  if (!readReal(arg(r, 0), x) || !readReal(arg(r, 1), y)) return 0;
  return answerReal(r, F(x, y));
}

double expOf(double x) { return std::exp(x); }
// exp(x) − 1 and log(x + 1) as those very differences and sums, not the precise forms.
double expm1Of(double x) { return std::exp(x) - 1.0; }
double logOf(double x) { return std::log(x); }
double log1pOf(double x) { return std::log(x + 1.0); }
double log10Of(double x) { return std::log10(x); }
double cbrtOf(double x) { return std::pow(x, 0.3333333333333333); }
double acosOf(double x) { return std::acos(x); }
double asinOf(double x) { return std::asin(x); }
double atanOf(double x) { return std::atan(x); }
double atan2Of(double y, double x) { return std::atan2(y, x); }
double cosOf(double x) { return std::cos(x); }
double sinOf(double x) { return std::sin(x); }
double tanOf(double x) { return std::tan(x); }
double hypotOf(double x, double y) { return std::hypot(x, y); }
double coshOf(double x) { return std::cosh(x); }
double sinhOf(double x) { return std::sinh(x); }
double tanhOf(double x) { return std::tanh(x); }

// ln Γ(x) by the six-term series scripts have always got (exactly these constants). Not
// guarded for x <= 0: the double arithmetic gives infinity or NaN there.
double lgammaOf(double x) {
  double s = 1.0 + 76.18009173 / x - 86.50532033 / (x + 1.0) + 24.01409822 / (x + 2.0) -
             1.231739516 / (x + 3.0) + 0.00120858003 / (x + 4.0) - 5.36382e-6 / (x + 5.0);
  return (x - 0.5) * std::log(x + 4.5) - (x + 4.5) + std::log(std::sqrt(6.283185307179586) * s);
}
double gammaOf(double x) { return std::exp(lgammaOf(x)); }

// A negative argument clears the result.
uint8_t sqrt(YUB_IEntry*, YUB_CallRecord* r) noexcept {
  if (!argsAre(r, 1)) return 0;
  if (noResultWanted(r)) return 1;
  double x = 0.0;
  if (!readReal(arg(r, 0), x)) return 0;
  if (x < 0.0) return clearResult(r);
  return answerReal(r, std::sqrt(x));
}

// The mantissa is the result, the binary exponent goes into the second argument (not
// written when no result is wanted).
uint8_t frexp(YUB_IEntry*, YUB_CallRecord* r) noexcept {
  if (!argsAre(r, 2)) return 0;
  if (noResultWanted(r)) return 1;
  double x = 0.0;
  if (!readReal(arg(r, 0), x)) return 0;
  int exponent = 0;
  double mantissa = std::frexp(x, &exponent);
  arg(r, 1)->setInt(exponent);
  return answerReal(r, mantissa);
}

// x (a number) times 2^n (n an int).
uint8_t ldexp(YUB_IEntry*, YUB_CallRecord* r) noexcept {
  if (!argsAre(r, 2)) return 0;
  if (noResultWanted(r)) return 1;
  double x = 0.0;
  int32_t n = 0;
  if (!readReal(arg(r, 0), x) || !intArg(arg(r, 1), n)) return 0;
  return answerReal(r, std::ldexp(x, n));
}

constexpr Row kRows[] = {
    {"Util::ceil", &realToReal<&ceilOf>},
    {"Util::floor", &realToReal<&floorOf>},
    {"Util::round", &round},
    {"Util::factorial", &factorial},
    {"Util::F", &factorial},
    {"Util::permutation", &permutation},
    {"Util::P", &permutation},
    {"Util::combination", &combination},
    {"Util::C", &combination},
    {"Util::exp", &realFunction<&expOf>},
    {"Util::expm1", &realFunction<&expm1Of>},
    {"Util::log", &realFunction<&logOf>},
    {"Util::log1p", &realFunction<&log1pOf>},
    {"Util::log10", &realFunction<&log10Of>},
    {"Util::sqrt", &sqrt},
    {"Util::cbrt", &realFunction<&cbrtOf>},
    {"Util::frexp", &frexp},
    {"Util::ldexp", &ldexp},
    {"Util::acos", &realFunction<&acosOf>},
    {"Util::asin", &realFunction<&asinOf>},
    {"Util::atan", &realFunction<&atanOf>},
    {"Util::atan2", &realFunction2<&atan2Of>},
    {"Util::cos", &realFunction<&cosOf>},
    {"Util::sin", &realFunction<&sinOf>},
    {"Util::tan", &realFunction<&tanOf>},
    {"Util::hypot", &realFunction2<&hypotOf>},
    {"Util::cosh", &realFunction<&coshOf>},
    {"Util::sinh", &realFunction<&sinhOf>},
    {"Util::tanh", &realFunction<&tanhOf>},
    {"Util::gamma", &realFunction<&gammaOf>},
    {"Util::lgamma", &realFunction<&lgammaOf>},
};

}  // namespace

std::span<const Row> mathRows() { return kRows; }

}  // namespace util
