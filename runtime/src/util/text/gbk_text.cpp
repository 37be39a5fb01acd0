// Character-level GBK text operations: case changes, reversing, splitting into characters
// and trimming.
#include "util/text/gbk_text.h"

#include <algorithm>

namespace util::text {
namespace {

// Copies text, applying change to every single-byte character and copying double-byte
// characters whole.
template <typename Change>
std::string mapSingleBytes(std::string_view text, Change change) {
  std::string out(text);
  for (std::size_t i = 0; i < out.size();) {
    std::size_t n = charLengthAt(text, i);
    if (n == 1) out[i] = change(out[i]);
    i += n;
  }
  return out;
}

// Left trimming steps forward a character at a time. Right trimming cannot step back byte by byte,
// because a trail byte may have any value, so it uses the character starts found by walking from
// the front.
std::string trimmed(std::string_view text, std::string_view setText, bool left, bool right) {
  const CharSet set(setText.empty() ? kDefaultTrimSet : setText);
  std::size_t first = 0;
  if (left) {
    while (first < text.size()) {
      std::size_t n = charLengthAt(text, first);
      if (!set.has(text.substr(first, n))) break;
      first += n;
    }
  }
  std::size_t last = text.size();
  if (right && last > first) {
    // Example: "A\x81 " is read as 'A' followed by the pair 0x81 0x20. With the default set, the
    // trailing 0x20 is a trail byte and not a space, so nothing is trimmed.
    const std::vector<bool> starts = charStarts(text);
    while (last > first) {
      // Moves back to the start of the last character, but never below first, which is already a
      // character start.
      std::size_t start = last - 1;
      while (start > first && !starts[start]) --start;
      if (!set.has(text.substr(start, last - start))) break;
      last = start;
    }
  }
  return std::string(text.substr(first, last - first));
}

}  // namespace

// Only positions reached by the forward walk are marked, so a trail byte is never marked as a
// start.
std::vector<bool> charStarts(std::string_view text) {
  std::vector<bool> starts(text.size(), false);
  for (std::size_t i = 0; i < text.size(); i += charLengthAt(text, i)) starts[i] = true;
  return starts;
}

std::string toUpper(std::string_view text) { return mapSingleBytes(text, asciiUpper); }

std::string toLower(std::string_view text) { return mapSingleBytes(text, asciiLower); }

std::string swapCase(std::string_view text) {
  return mapSingleBytes(text, [](char c) {
    return isAsciiLower(static_cast<unsigned char>(c)) ? asciiUpper(c) : asciiLower(c);
  });
}

std::string capitalize(std::string_view text) {
  std::string out(text);
  // A letter becomes upper case only when the previous character was not a single-byte letter.
  bool inWord = false;
  for (std::size_t i = 0; i < out.size();) {
    std::size_t n = charLengthAt(text, i);
    unsigned char c = static_cast<unsigned char>(out[i]);
    if (n == 1 && (isAsciiLower(c) || isAsciiUpper(c))) {
      out[i] = inWord ? asciiLower(out[i]) : asciiUpper(out[i]);
      inWord = true;
    } else {
      inWord = false;
    }
    i += n;
  }
  return out;
}

std::string reverse(std::string_view text) {
  // Each character is copied into the slot just before the previous one, filling the output from
  // its end backwards.
  std::string out(text.size(), '\0');
  std::size_t end = text.size();
  for (std::size_t i = 0; i < text.size();) {
    std::size_t n = charLengthAt(text, i);
    end -= n;
    text.copy(out.data() + end, n, i);
    // A lone lead byte can only be the text's last byte, and in the reversed output it becomes the
    // first. Masking gives 0x01-0x7E, a single-byte character, so it cannot pair with the byte
    // after it.
    if (n == 1 && isLeadByte(static_cast<unsigned char>(text[i])))
      out[end] = static_cast<char>(static_cast<unsigned char>(text[i]) & 0x7F);
    i += n;
  }
  return out;
}

std::vector<std::string> splitChars(std::string_view text) {
  std::vector<std::string> chars;
  for (std::size_t i = 0; i < text.size();) {
    const std::size_t n = charLengthAt(text, i);
    chars.emplace_back(text.substr(i, n));
    i += n;
  }
  return chars;
}

std::string trim(std::string_view text, std::string_view set) {
  return trimmed(text, set, true, true);
}
std::string trimLeft(std::string_view text, std::string_view set) {
  return trimmed(text, set, true, false);
}
std::string trimRight(std::string_view text, std::string_view set) {
  return trimmed(text, set, false, true);
}

}  // namespace util::text
