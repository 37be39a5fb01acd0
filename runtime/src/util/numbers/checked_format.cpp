// Checked single-number formatting: the format is parsed here, and only a conversion
// rebuilt from its parsed parts is handed to snprintf, under the "C" locale.
#include "util/numbers/checked_format.h"

#include <clocale>
#include <cmath>
#include <cstdio>
#include <locale.h>

namespace util {
namespace {

enum class Kind { Int, Real };

// The one conversion of a format and the literal text around it.
struct Conversion {
  std::string_view before, after;  // literal text, "%%" still doubled
  std::string flags;
  int width = -1;                  // -1: none
  int precision = -1;              // -1: none
  char length = 0;                 // 0, 'h' or 'l'
  char type = 0;
};

bool isFlag(char c) { return c == '-' || c == '+' || c == ' ' || c == '#' || c == '0'; }
bool isDigit(char c) { return c >= '0' && c <= '9'; }

// Digits at f[i...] as a number no larger than kMaxFormatField; false when larger.
bool readField(std::string_view f, std::size_t& i, int& value) {
  value = 0;
  for (; i < f.size() && isDigit(f[i]); ++i) {
    value = value * 10 + (f[i] - '0');
    if (value > kMaxFormatField) return false;
  }
  return true;
}

bool typeFits(Kind kind, char type, char length) {
  constexpr std::string_view intTypes = "diouxX";
  constexpr std::string_view realTypes = "eEfgG";
  if (kind == Kind::Real) return realTypes.find(type) != std::string_view::npos && length != 'h';
  if (type == 'c') return length == 0;
  return intTypes.find(type) != std::string_view::npos;
}

// Parses the conversion that starts at f[start] ('%'); end receives the index after it.
bool parseConversion(std::string_view f, std::size_t start, Kind kind, Conversion& c,
                     std::size_t& end) {
  std::size_t i = start + 1;
  while (i < f.size() && isFlag(f[i])) c.flags += f[i++];
  if (i < f.size() && isDigit(f[i]) && !readField(f, i, c.width)) return false;
  if (i < f.size() && f[i] == '.') {
    ++i;
    if (!readField(f, i, c.precision)) return false;
  }
  if (i < f.size() && (f[i] == 'h' || f[i] == 'l')) c.length = f[i++];
  if (i >= f.size() || !typeFits(kind, f[i], c.length)) return false;
  c.type = f[i];
  end = i + 1;
  return true;
}

// Exactly one conversion besides "%%".
bool parseFormat(std::string_view f, Kind kind, Conversion& c) {
  bool found = false;
  std::size_t afterStart = 0;
  for (std::size_t i = 0; i < f.size();) {
    if (f[i] != '%') {
      ++i;
      continue;
    }
    if (i + 1 < f.size() && f[i + 1] == '%') {
      i += 2;
      continue;
    }
    std::size_t end = 0;
    if (found || !parseConversion(f, i, kind, c, end)) return false;
    found = true;
    c.before = f.substr(0, i);
    afterStart = end;
    i = end;
  }
  if (!found) return false;
  c.after = f.substr(afterStart);
  return true;
}

// The conversion rebuilt from its checked parts; withWidth false leaves the width out.
std::string directiveOf(const Conversion& c, bool withWidth) {
  std::string directive = "%" + c.flags;
  if (withWidth && c.width >= 0) directive += std::to_string(c.width);
  if (c.precision >= 0) directive += "." + std::to_string(c.precision);
  if (c.length != 0) directive += c.length;
  directive += c.type;
  return directive;
}

// Literal text with "%%" written as one percent sign.
void appendLiteral(std::string& out, std::string_view literal) {
  for (std::size_t i = 0; i < literal.size(); ++i) {
    out += literal[i];
    if (literal[i] == '%' && i + 1 < literal.size() && literal[i + 1] == '%') ++i;
  }
}

// Formats under the "C" locale of the calling thread, whatever locale the process set.
class CLocale {
public:
  CLocale() {
    static locale_t c = newlocale(LC_ALL_MASK, "C", static_cast<locale_t>(0));
    if (c != static_cast<locale_t>(0)) previous_ = uselocale(c);
  }
  ~CLocale() {
    if (previous_ != static_cast<locale_t>(0)) uselocale(previous_);
  }
  CLocale(const CLocale&) = delete;
  CLocale& operator=(const CLocale&) = delete;

private:
  locale_t previous_ = static_cast<locale_t>(0);
};

// snprintf of one checked conversion into text; false when it would not fit.
template <typename T>
bool printOne(const std::string& directive, T value, std::string& text) {
  char buffer[kMaxFormattedText + 1];
  int n;
  {
    CLocale c;
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wformat-nonliteral"
    n = std::snprintf(buffer, sizeof buffer, directive.c_str(), value);
#pragma GCC diagnostic pop
  }
  if (n < 0 || static_cast<std::size_t>(n) > kMaxFormattedText) return false;
  text.assign(buffer, static_cast<std::size_t>(n));
  return true;
}

// The exponent of an e-form text widened to three digits, as the Windows C runtime
// writes it ("1.5e+07" becomes "1.5e+007").
void widenExponent(std::string& text) {
  std::size_t e = text.find_first_of("eE");
  if (e == std::string::npos || e + 1 >= text.size()) return;
  std::size_t digits = e + 2;  // after the exponent's sign
  std::size_t count = text.size() - digits;
  if (count < 3) text.insert(digits, 3 - count, '0');
}

// Pads a number's text to the width as printf would: left-aligned with blanks for '-',
// zeros after the sign for '0' (finite numbers only), else blanks in front.
void padToWidth(std::string& text, const Conversion& c, bool finite) {
  if (c.width < 0 || text.size() >= static_cast<std::size_t>(c.width)) return;
  std::size_t missing = static_cast<std::size_t>(c.width) - text.size();
  bool left = c.flags.find('-') != std::string::npos;
  bool zeros = c.flags.find('0') != std::string::npos;
  if (left) {
    text.append(missing, ' ');
  } else if (zeros && finite) {
    std::size_t at = (!text.empty() && (text[0] == '+' || text[0] == '-' || text[0] == ' ')) ? 1 : 0;
    text.insert(at, missing, '0');
  } else {
    text.insert(0, missing, ' ');
  }
}

bool assemble(const Conversion& c, const std::string& number, std::string& out) {
  std::string text;
  appendLiteral(text, c.before);
  text += number;
  appendLiteral(text, c.after);
  if (text.size() > kMaxFormattedText) return false;
  out = std::move(text);
  return true;
}

}  // namespace

bool formatIntChecked(std::string_view format, int32_t value, std::string& out) {
  try {
    Conversion c;
    if (!parseFormat(format, Kind::Int, c)) return false;
    std::string number;
    std::string directive = directiveOf(c, true);
    bool unsignedType = c.type == 'o' || c.type == 'u' || c.type == 'x' || c.type == 'X';
    // A long is 32 bits where scripts were written; here it is 64, so the value is widened
    // the way that prints the same digits.
    bool printed =
        c.length != 'l' ? printOne(directive, static_cast<int>(value), number)
        : unsignedType  ? printOne(directive, static_cast<unsigned long>(static_cast<uint32_t>(value)), number)
                        : printOne(directive, static_cast<long>(value), number);
    return printed && assemble(c, number, out);
  } catch (...) {
    return false;
  }
}

bool formatRealChecked(std::string_view format, double value, std::string& out) {
  try {
    Conversion c;
    if (!parseFormat(format, Kind::Real, c)) return false;
    if (value == 0.0) value = 0.0;  // no sign on a negative zero
    std::string number;
    if (!printOne(directiveOf(c, false), value, number)) return false;
    if (c.type != 'f') widenExponent(number);
    padToWidth(number, c, std::isfinite(value));
    return assemble(c, number, out);
  } catch (...) {
    return false;
  }
}

}  // namespace util
