// Canonical number text, as the runtime writes numbers.
#include "scalar.h"

#include <cmath>

#include "platform/numtext.h"

namespace datastore {
namespace {

// Smallest magnitude the runtime writes with four decimals: 1e-5 as a single-precision
// value widened to double.
constexpr double kSmallestFixed = 9.999999747378752e-06;
// Magnitudes from here on are written in exponent form.
constexpr double kLargestFixed = 1000000.0;

bool mayBeNumber(std::string_view text) {
  if (text.empty()) return false;
  char first = text[0] == '-' && text.size() > 1 ? text[1] : text[0];
  return first >= '0' && first <= '9';
}

}  // namespace

std::string realText(double value) {
  double magnitude = std::fabs(value);
  if (value == 0.0 || (magnitude >= kSmallestFixed && magnitude < kLargestFixed))
    return platform::formatFixed(value, 4);
  return platform::formatExp(value, 6);
}

Scalar readScalar(std::string_view text) {
  if (!mayBeNumber(text)) return std::string(text);
  std::size_t used = 0;
  int32_t whole = platform::parseInt(text, &used);
  if (used == text.size() && platform::formatInt(whole) == text) return whole;
  double real = platform::parseReal(text, &used);
  if (used == text.size() && std::isfinite(real) && realText(real) == text) return real;
  return std::string(text);
}

bool storeScalar(const Scalar& scalar, YUB_X& value) noexcept {
  if (const int32_t* whole = std::get_if<int32_t>(&scalar)) return value.setInt(*whole) == 1;
  if (const double* real = std::get_if<double>(&scalar)) return value.setReal(*real) == 1;
  return value.setString(std::get<std::string>(scalar)) == 1;
}

}  // namespace datastore
