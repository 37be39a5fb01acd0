// Case-blind comparison of GBK texts.
#include "browser/base/text_match.h"

#include "platform/gbk.h"

namespace browser {
namespace {

char fold(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; }
// 0xFF (no GBK byte) pairs here too, as it always has: a stored name holding one compares
// as it did.
bool isLeadByte(char c) {
  return platform::gbk::isLeadByte(c) || static_cast<unsigned char>(c) == 0xFF;
}

// Compares the first n bytes of a and b (both at least n long), character by character.
bool samePrefix(std::string_view a, std::string_view b, std::size_t n) {
  for (std::size_t i = 0; i < n; ++i) {
    if (isLeadByte(a[i]) && i + 1 < n) {
      if (a[i] != b[i] || a[i + 1] != b[i + 1]) return false;
      ++i;
      continue;
    }
    if (fold(a[i]) != fold(b[i])) return false;
  }
  return true;
}

}  // namespace

bool equalsNoCase(std::string_view a, std::string_view b) {
  return a.size() == b.size() && samePrefix(a, b, a.size());
}

bool startsWithNoCase(std::string_view text, std::string_view prefix) {
  return text.size() >= prefix.size() && samePrefix(text, prefix, prefix.size());
}

}  // namespace browser
