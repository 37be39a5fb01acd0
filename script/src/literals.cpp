// Conversions of the scanner's literal tokens into values.
#include "platform/gbk.h"
#include "script/literals.h"

#include <cmath>
#include <cstdio>

#include "platform/numtext.h"

namespace script {

namespace {

// Ceiling for parsed integer literals; accumulate stops at this value and returns it.
constexpr int64_t kIntMax = 2147483647;

// Folds the digits left to right into a 64-bit total and stops at kIntMax, so "2147483648" returns
// 2147483647 instead of wrapping. Letters are lowercased with c | 0x20, so hex "fF" gives 15*16+15
// = 255.
int32_t accumulate(std::string_view digits, int base) {
  int64_t value = 0;
  for (const char c : digits) {
    const int digit = c <= '9' ? c - '0' : (c | 0x20) - 'a' + 10;
    value = value * base + digit;
    if (value >= kIntMax) return static_cast<int32_t>(kIntMax);
  }
  return static_cast<int32_t>(value);
}

}  // namespace

int32_t scanDecimal(std::string_view digits) { return accumulate(digits, 10); }

int32_t scanHex(std::string_view digits) { return accumulate(digits, 16); }

double scanReal(std::string_view text) {
  const double value = platform::parseReal(text);
  // Overflow is only reported on stdout; the caller still receives infinity.
  if (std::isinf(value)) std::fputs("number too big\n", stdout);
  return value;
}

std::string decodeStringLiteral(std::string_view quoted) {
  std::string out;
  // The first and last characters are taken as the quotes without checking them; input shorter
  // than two characters gives an empty string.
  if (quoted.size() < 2) return out;
  const std::string_view text = quoted.substr(1, quoted.size() - 2);
  out.reserve(text.size());
  for (std::size_t i = 0; i < text.size(); ++i) {
    const auto c = static_cast<unsigned char>(text[i]);
    // The lead byte and its trailing byte are copied together, so a trailing byte that equals a
    // backslash never starts an escape.
    if (platform::gbk::isScriptLeadByte(text[i])) {  // a double-byte character travels whole
      out += text[i];
      if (i + 1 < text.size()) out += text[++i];
      continue;
    }
    if (c != '\\') {
      out += text[i];
      continue;
    }
    if (++i == text.size()) break;  // a backslash at the very end is dropped
    const auto e = static_cast<unsigned char>(text[i]);
    switch (e) {
      case 'n': out += '\n'; break;
      case 't': out += '\t'; break;
      case 'r': out += '\r'; break;
      case 'a': out += '\a'; break;
      case 'b': out += '\b'; break;
      case 'f': out += '\f'; break;
      case 'v': out += '\v'; break;
      // Everything after an escaped zero is discarded.
      case '0': return out;  // values are zero-terminated: the text ends here
      // Any other escaped character stands for itself, so a backslash before a quote gives the
      // quote and a doubled backslash gives one backslash.
      default:
        out += text[i];
        if (platform::gbk::isScriptLeadByte(text[i]) && i + 1 < text.size()) out += text[++i];
        break;
    }
  }
  return out;
}

}  // namespace script
