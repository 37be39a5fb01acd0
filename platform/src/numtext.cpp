// Number text through std::to_chars/from_chars, which never consult the process locale.
#include "platform/numtext.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <limits>

namespace platform {
namespace {

// Bounds the text a single call can produce; no double has significant digits that far out.
constexpr int kMaxDecimals = 512;

// printf treats a negative precision as absent, which means six.
int clampDecimals(int decimals) { return decimals < 0 ? 6 : std::min(decimals, kMaxDecimals); }

// The Windows C runtime prints negative zero without its sign.
double dropNegativeZero(double value) { return value == 0.0 ? 0.0 : value; }

std::string toChars(double value, std::chars_format format, int decimals) {
  // Sign, up to 309 integer digits, point, exponent, then the decimals.
  std::string text(static_cast<std::size_t>(decimals) + 330, '\0');
  auto result = std::to_chars(text.data(), text.data() + text.size(), value, format, decimals);
  text.resize(static_cast<std::size_t>(result.ptr - text.data()));
  return text;
}

// The "C" locale's isspace, without consulting the locale.
bool isCSpace(char c) { return c == ' ' || (c >= '\t' && c <= '\r'); }

int digitValue(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'z') return c - 'a' + 10;
  if (c >= 'A' && c <= 'Z') return c - 'A' + 10;
  return 99;
}

// from_chars leaves the value alone when it is out of range; strtod gives infinity for too
// large a magnitude and zero for too small a one. Decides which from the decimal exponent of
// the first significant digit of the matched text (digits, optional point, optional exponent).
bool magnitudeOverflows(std::string_view number) {
  std::size_t i = 0;
  bool found = false;
  long long lead = 0;  // decimal exponent of the first nonzero digit, before the exponent part
  while (i < number.size() && number[i] >= '0' && number[i] <= '9') ++i;
  for (std::size_t k = 0; k < i && !found; ++k)
    if (number[k] != '0') found = true, lead = static_cast<long long>(i - k) - 1;
  if (i < number.size() && number[i] == '.') {
    ++i;
    for (long long place = -1; i < number.size() && number[i] >= '0' && number[i] <= '9';
         ++i, --place)
      if (!found && number[i] != '0') found = true, lead = place;
  }
  long long exponent = 0;
  if (i < number.size() && (number[i] == 'e' || number[i] == 'E')) {
    ++i;
    bool negative = false;
    if (i < number.size() && (number[i] == '+' || number[i] == '-')) negative = number[i++] == '-';
    // Saturates far beyond any double's range so long exponents cannot overflow.
    for (; i < number.size() && number[i] >= '0' && number[i] <= '9'; ++i)
      exponent = std::min(exponent * 10 + (number[i] - '0'), 1000000000LL);
    if (negative) exponent = -exponent;
  }
  return found && lead + exponent > 0;
}

}  // namespace

std::string formatInt(int32_t value) {
  char buffer[16];
  auto result = std::to_chars(buffer, buffer + sizeof buffer, value);
  return std::string(buffer, result.ptr);
}

std::string formatFixed(double value, int decimals) {
  return toChars(dropNegativeZero(value), std::chars_format::fixed, clampDecimals(decimals));
}

std::string formatExp(double value, int decimals) {
  std::string text =
      toChars(dropNegativeZero(value), std::chars_format::scientific, clampDecimals(decimals));
  // to_chars writes at least two exponent digits; the Windows C runtime writes three.
  std::size_t e = text.find('e');
  if (e != std::string::npos) {
    std::size_t digits = text.size() - (e + 2);
    if (digits < 3) text.insert(e + 2, 3 - digits, '0');
  }
  return text;
}

int32_t parseInt(std::string_view text, std::size_t* used, int base) {
  if (used) *used = 0;
  if (base < 0 || base == 1 || base > 36) return 0;
  std::size_t i = 0;
  while (i < text.size() && isCSpace(text[i])) ++i;
  bool negative = false;
  if (i < text.size() && (text[i] == '+' || text[i] == '-')) negative = text[i++] == '-';
  // A "0x" prefix counts only when a hex digit follows it; otherwise the "0" alone is the number.
  auto hasHexPrefix = [&] {
    return i + 2 < text.size() && text[i] == '0' && (text[i + 1] == 'x' || text[i + 1] == 'X') &&
           digitValue(text[i + 2]) < 16;
  };
  if ((base == 0 || base == 16) && hasHexPrefix()) {
    base = 16;
    i += 2;
  } else if (base == 0) {
    base = (i < text.size() && text[i] == '0') ? 8 : 10;
  }
  const std::size_t start = i;
  // The magnitude saturates just above the int32 range so the clamp below still sees it.
  constexpr int64_t limit = int64_t{std::numeric_limits<int32_t>::max()} + 1;
  int64_t magnitude = 0;
  for (; i < text.size() && digitValue(text[i]) < base; ++i)
    magnitude = std::min(magnitude * base + digitValue(text[i]), limit);
  if (i == start) return 0;
  if (used) *used = i;
  int64_t value = negative ? -magnitude : magnitude;
  return static_cast<int32_t>(std::clamp<int64_t>(value, std::numeric_limits<int32_t>::min(),
                                                  std::numeric_limits<int32_t>::max()));
}

namespace {
bool isDigitChar(char c) { return c >= '0' && c <= '9'; }
}  // namespace

double parseReal(std::string_view text, std::size_t* used) {
  if (used) *used = 0;
  std::size_t i = 0;
  while (i < text.size() && isCSpace(text[i])) ++i;
  bool negative = false;
  if (i < text.size() && (text[i] == '+' || text[i] == '-')) negative = text[i++] == '-';
  // A number starts with a digit or a point: no second sign (which from_chars would take),
  // and no words ("inf", "nan"), which the system's reading has never known.
  if (i >= text.size() || !(isDigitChar(text[i]) || text[i] == '.')) return 0.0;
  const char* first = text.data() + i;
  const char* last = text.data() + text.size();
  double value = 0.0;
  auto result = std::from_chars(first, last, value, std::chars_format::general);
  if (result.ec == std::errc::invalid_argument) return 0.0;
  if (result.ec == std::errc::result_out_of_range)
    value =
        magnitudeOverflows(std::string_view(first, static_cast<std::size_t>(result.ptr - first)))
            ? std::numeric_limits<double>::infinity()
            : 0.0;
  if (used) *used = static_cast<std::size_t>(result.ptr - text.data());
  return negative ? -value : value;
}

}  // namespace platform
