// Byte-level helpers that respect GBK double-byte characters: a byte from 0x81 to 0xFE
// (platform/gbk.h) opens a character whose second byte may look like ASCII ("[", "]", "\",
// letters), so searches and case folding must never look at a second byte on its own.
#pragma once
#include <cstddef>
#include <string_view>

#include "platform/gbk.h"

namespace datastore {

using platform::gbk::isLeadByte;

// Position of the first character of text, at or after from (a character start), that is
// the ASCII byte c and is followed by the byte after (any byte when after is 0); npos when
// there is none.
inline std::size_t findAsciiChar(std::string_view text, char c, std::size_t from, char after = 0) {
  for (std::size_t i = from; i < text.size(); ++i) {
    if (isLeadByte(text[i]) && i + 1 < text.size()) {
      ++i;
      continue;
    }
    if (text[i] == c && (after == 0 || (i + 1 < text.size() && text[i + 1] == after))) return i;
  }
  return std::string_view::npos;
}

// Position of the last character of text that is the ASCII byte c; npos when there is none.
inline std::size_t findLastAsciiChar(std::string_view text, char c) {
  std::size_t found = std::string_view::npos;
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (isLeadByte(text[i]) && i + 1 < text.size()) {
      ++i;
      continue;
    }
    if (text[i] == c) found = i;
  }
  return found;
}

// Equal without regard to ASCII letter case; double-byte characters compare exactly.
inline bool equalNoCase(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  auto fold = [](char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; };
  for (std::size_t i = 0; i < a.size(); ++i) {
    if (isLeadByte(a[i]) && i + 1 < a.size()) {
      if (a[i] != b[i] || a[i + 1] != b[i + 1]) return false;
      ++i;
      continue;
    }
    if (fold(a[i]) != fold(b[i])) return false;
  }
  return true;
}

}  // namespace datastore
