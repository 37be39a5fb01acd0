// Searching, comparing, replacing and splitting GBK text on character boundaries.
#include "util/text/text_search.h"

#include <string.h>  // memmem

#include <algorithm>
#include <cstdint>

#include "util/text/gbk_text.h"

namespace util::text {
namespace {

// First match of a non-empty pattern at or after from that begins on a character start, in
// time linear in the text and the pattern. memmem (two-way) finds a byte match in linear
// time; a match that begins on a trail byte is not taken, and searching again from the byte
// after it could cost the pattern's length per such match (a text of "\x81A" pairs and a
// pattern of "A\x81" pairs matches at every trail byte), so from the first such match on the
// rest is one Knuth-Morris-Pratt pass, which meets every byte match in one sweep.
std::size_t findFrom(std::string_view text, std::string_view pattern,
                     const std::vector<bool>& starts, std::size_t from) {
  const std::size_t m = pattern.size();
  if (from > text.size() || text.size() - from < m) return std::string_view::npos;
  const void* hit = memmem(text.data() + from, text.size() - from, pattern.data(), m);
  if (hit == nullptr) return std::string_view::npos;
  const std::size_t first = static_cast<const char*>(hit) - text.data();
  if (starts[first]) return first;
  // fail[i]: length of the longest proper border of pattern[0..i].
  std::vector<uint32_t> fail(m, 0);
  for (std::size_t i = 1, k = 0; i < m; ++i) {
    while (k > 0 && pattern[i] != pattern[k]) k = fail[k - 1];
    if (pattern[i] == pattern[k]) ++k;
    fail[i] = static_cast<uint32_t>(k);
  }
  std::size_t k = 0;
  for (std::size_t i = first + 1; i < text.size(); ++i) {
    while (k > 0 && text[i] != pattern[k]) k = fail[k - 1];
    if (text[i] == pattern[k]) ++k;
    if (k == m) {
      const std::size_t at = i + 1 - m;
      if (starts[at]) return at;
      k = fail[m - 1];
    }
  }
  return std::string_view::npos;
}

// The C library's comparison of at most limit bytes, a text's end reading as byte 0.
int differenceOf(std::string_view a, std::string_view b, std::size_t limit) {
  for (std::size_t i = 0; i < limit; ++i) {
    int ca = i < a.size() ? static_cast<unsigned char>(a[i]) : 0;
    int cb = i < b.size() ? static_cast<unsigned char>(b[i]) : 0;
    if (ca != cb || ca == 0) return ca - cb;
  }
  return 0;
}

std::size_t limitOf(int32_t count) {
  return count < 0 ? std::string_view::npos : static_cast<std::size_t>(count);
}

}  // namespace

std::size_t findText(std::string_view text, std::string_view pattern) {
  if (pattern.empty()) return 0;
  return findFrom(text, pattern, charStarts(text), 0);
}

bool startsWith(std::string_view text, std::string_view pattern) {
  return text.substr(0, pattern.size()) == pattern;
}

bool endsWith(std::string_view text, std::string_view pattern) {
  if (pattern.size() > text.size()) return false;
  if (pattern.empty()) return true;
  std::size_t from = text.size() - pattern.size();
  return text.substr(from) == pattern && charStarts(text)[from];
}

int compareBytes(std::string_view a, std::string_view b) {
  int c = a.compare(b);  // char_traits<char> compares as unsigned char
  return c < 0 ? -1 : (c > 0 ? 1 : 0);
}

int compareNoCase(std::string_view a, std::string_view b) {
  return differenceOf(toLower(a), toLower(b), std::string_view::npos);
}

int compareN(std::string_view a, std::string_view b, int32_t count) {
  return differenceOf(a, b, limitOf(count));
}

int compareNoCaseN(std::string_view a, std::string_view b, int32_t count) {
  return differenceOf(toLower(a), toLower(b), limitOf(count));
}

std::optional<std::string> replaceAll(std::string_view text, std::string_view from,
                                      std::string_view to, std::size_t limit) {
  if (from.empty()) return text.size() <= limit ? std::optional<std::string>(text) : std::nullopt;
  const std::vector<bool> starts = charStarts(text);
  std::string out;
  std::size_t done = 0;
  for (std::size_t pos = findFrom(text, from, starts, 0); pos != std::string_view::npos;
       pos = findFrom(text, from, starts, done)) {
    if (out.size() + (pos - done) + to.size() > limit) return std::nullopt;
    out.append(text.substr(done, pos - done)).append(to);
    done = pos + from.size();
  }
  if (out.size() + (text.size() - done) > limit) return std::nullopt;
  out.append(text.substr(done));
  return out;
}

bool splitAtFirst(std::string_view text, std::string_view separator, std::string& before,
                  std::string& after) {
  std::size_t pos = separator.empty() ? std::string_view::npos : findText(text, separator);
  if (pos == std::string_view::npos) {
    before.clear();
    after.clear();
    return false;
  }
  before.assign(text.substr(0, pos));
  after.assign(text.substr(pos + separator.size()));
  return true;
}

std::vector<std::string> splitLines(std::string_view text) {
  std::vector<std::string> lines;
  std::size_t from = 0;
  for (std::size_t pos = text.find("\r\n"); pos != std::string_view::npos;
       pos = text.find("\r\n", from)) {
    lines.emplace_back(text.substr(from, pos - from));
    from = pos + 2;
  }
  lines.emplace_back(text.substr(from));
  return lines;
}

std::vector<std::string> splitTokens(std::string_view text, std::string_view delimiters) {
  const CharSet set(delimiters);
  std::vector<std::string> pieces;
  std::size_t pieceStart = 0;
  for (std::size_t i = 0; i < text.size();) {
    std::size_t n = charLengthAt(text, i);
    if (set.has(text.substr(i, n))) {
      if (i > pieceStart) pieces.emplace_back(text.substr(pieceStart, i - pieceStart));
      pieceStart = i + n;
    }
    i += n;
  }
  if (text.size() > pieceStart) pieces.emplace_back(text.substr(pieceStart));
  return pieces;
}

// Byte by byte on purpose: no "<" may survive, whatever byte stands before it.
std::string toHtml(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  for (char c : text) {
    switch (c) {
      case '&': out += "&amp;"; break;
      case '"': out += "&quot;"; break;
      case '\'': out += "&#039;"; break;
      case '<': out += "&lt;"; break;
      case '>': out += "&gt;"; break;
      default: out += c;
    }
  }
  return out;
}

}  // namespace util::text
