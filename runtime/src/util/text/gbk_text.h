// Character-level operations on GBK text (code page 936): a lead byte 0x81-0xFE takes the
// byte after it, whatever that byte is, as one double-byte character; every other byte
// (ASCII, 0x80, 0xFF, a lead byte at the very end) is a character of its own (platform/gbk.h).
// Only ASCII letters ever change case, independently of the process locale.
#pragma once
#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "platform/gbk.h"

namespace util::text {

using platform::gbk::charLengthAt;
using platform::gbk::isLeadByte;

// The characters of a set text (a trim set, a delimiter set), read as any text is: one- and
// two-byte characters, looked up in constant time, so that trimming or splitting costs the
// text's length plus the set's, however long the set.
class CharSet {
public:
  explicit CharSet(std::string_view text) : pairs_(1u << 16, false) {
    for (std::size_t i = 0; i < text.size();) {
      const std::size_t n = charLengthAt(text, i);
      mark(text.substr(i, n));
      i += n;
    }
  }
  bool has(std::string_view ch) const {
    const auto* b = reinterpret_cast<const unsigned char*>(ch.data());
    return ch.size() == 1 ? single_[b[0]] : pairs_[(b[0] << 8) | b[1]];
  }

private:
  void mark(std::string_view ch) {
    const auto* b = reinterpret_cast<const unsigned char*>(ch.data());
    if (ch.size() == 1) single_[b[0]] = true;
    else pairs_[(b[0] << 8) | b[1]] = true;
  }
  bool single_[256] = {};
  std::vector<bool> pairs_;
};

// For each byte position, whether a character starts there (walking from the start).
std::vector<bool> charStarts(std::string_view text);

inline bool isAsciiLower(unsigned char c) noexcept { return c >= 'a' && c <= 'z'; }
inline bool isAsciiUpper(unsigned char c) noexcept { return c >= 'A' && c <= 'Z'; }
inline char asciiUpper(char c) noexcept {
  return isAsciiLower(static_cast<unsigned char>(c)) ? static_cast<char>(c - 'a' + 'A') : c;
}
inline char asciiLower(char c) noexcept {
  return isAsciiUpper(static_cast<unsigned char>(c)) ? static_cast<char>(c - 'A' + 'a') : c;
}

// Byte for byte equal but for the case of ASCII letters: how names (colours, cursors) are
// matched. Texts are compared with compareNoCase (text_search.h) instead.
inline bool equalNoCase(std::string_view a, std::string_view b) noexcept {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i)
    if (asciiLower(a[i]) != asciiLower(b[i])) return false;
  return true;
}

// Case changes of the single-byte letters; double-byte characters are copied unchanged
// (their trail byte may lie in the letter range).
std::string toUpper(std::string_view text);
std::string toLower(std::string_view text);
std::string swapCase(std::string_view text);
// In each run of ASCII letters the first upper-cased and the rest lower-cased; any other
// byte and any double-byte character ends a run.
std::string capitalize(std::string_view text);

// Characters in reverse order, each double-byte character keeping its own byte order. A
// lead byte at the very end has no partner and is written with its high bit cleared.
std::string reverse(std::string_view text);

// One piece per character.
std::vector<std::string> splitChars(std::string_view text);

// The six bytes trimmed when no set (or an empty one) is given: "\t\n\v\f\r ".
inline constexpr std::string_view kDefaultTrimSet = "\t\n\v\f\r ";

// Trimming removes whole characters that occur in the set (its characters read the same
// way), so a set byte never splits a double-byte character. An empty set means
// kDefaultTrimSet.
std::string trim(std::string_view text, std::string_view set);
std::string trimLeft(std::string_view text, std::string_view set);
std::string trimRight(std::string_view text, std::string_view set);

}  // namespace util::text
