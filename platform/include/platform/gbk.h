// How GBK text (code page 936, the system's text) is cut into characters by the byte-wise
// scans that must never read the second byte of a double-byte character on its own: that
// byte may be "\", "[", a letter or a line end. Every library that walks GBK text byte by
// byte asks here; the codec (codec.h) converts whole texts.
#pragma once
#include <cstddef>
#include <string>
#include <string_view>

namespace platform::gbk {

// A byte that opens a double-byte character: 0x81 to 0xFE. Every other byte (ASCII, 0x80,
// 0xFF) is a character of its own.
constexpr bool isLeadByte(unsigned char byte) noexcept { return byte >= 0x81 && byte <= 0xFE; }
constexpr bool isLeadByte(char byte) noexcept {
  return isLeadByte(static_cast<unsigned char>(byte));
}

// A lead byte as the script language reads its own texts: any byte from 0x80 up takes the
// byte after it, as the scanner copies a literal's high byte with its partner (a backslash
// after such a byte escapes nothing). The helpers whose results scripts see on texts they
// made (counts, path separators, cuts) walk by this rule so that they agree with it.
constexpr bool isScriptLeadByte(char byte) noexcept {
  return (static_cast<unsigned char>(byte) & 0x80) != 0;
}

// Bytes of the character that starts at pos (pos < text.size()): 2 for a lead byte with a
// byte after it, else 1, so a lead byte at the very end is a character of its own.
constexpr std::size_t charLengthAt(std::string_view text, std::size_t pos) noexcept {
  return isLeadByte(text[pos]) && pos + 1 < text.size() ? 2 : 1;
}

// Where text may be cut at or before byte p (p <= text.size()) without splitting a double-
// byte character, found by walking back from p: a byte outside 0x81..0xFE ends a character,
// so the lead bytes right before p pair up from the first of them. p itself, or p - 1 when
// p falls between a lead byte and its partner (or after a lead byte left alone at the end).
constexpr std::size_t cutBefore(std::string_view text, std::size_t p) noexcept {
  std::size_t q = p;
  while (q > 0 && isLeadByte(text[q - 1])) --q;
  return (p - q) % 2 == 0 ? p : p - 1;
}

// The text with every "\" that is a separator turned into "/": the walk goes character by
// character under the script rule (isScriptLeadByte), so the second byte of a double-byte
// character (0x5C in 乗, 誠 and many more) is copied as it is.
inline std::string withSlashes(std::string_view text) {
  std::string out(text);
  for (std::size_t i = 0; i < out.size(); ++i) {
    if (isScriptLeadByte(out[i]) && i + 1 < out.size()) ++i;
    else if (out[i] == '\\') out[i] = '/';
  }
  return out;
}

// Position of the last "/" or "\" that is a character of its own, walked as withSlashes
// walks; npos when there is none.
constexpr std::size_t lastSeparator(std::string_view text) noexcept {
  std::size_t last = std::string_view::npos;
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (isScriptLeadByte(text[i]) && i + 1 < text.size()) ++i;
    else if (text[i] == '/' || text[i] == '\\') last = i;
  }
  return last;
}

}  // namespace platform::gbk
