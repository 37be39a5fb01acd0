// Byte-wise text helpers shared by every library. Memory running out is the only way a
// std::string operation here can fail; it then leaves out as it was (or partly written).
#include "objmodel/text.h"

#include <algorithm>
#include <cstring>
#include <string_view>

#include "objmodel/proxies.h"
#include "objmodel/stubs.h"
#include "platform/gbk.h"

namespace objmodel {

namespace {

// These are the bytes trim and trimLeft strip when they are given no set of their own.
constexpr const char* kBlankBytes = "\t\n\v\f\r ";

std::string_view viewOf(const char* text) noexcept {
  return text != nullptr ? std::string_view(text) : std::string_view();
}

// Any high byte pairs (the script rule, not only 0x81..0xFE): these texts come from scripts.
using platform::gbk::isScriptLeadByte;

// The bytes of set, or the blank bytes for a null or empty set.
std::string_view setOf(const char* set) noexcept {
  return set != nullptr && *set != '\0' ? std::string_view(set) : std::string_view(kBlankBytes);
}

// Calls piece(view) for every non-empty run of text between bytes of separators.
template <class Piece>
void forEachPiece(std::string_view text, const char* separators, Piece piece) {
  // A null or empty separator set makes the whole text one piece. Each separator is skipped by
  // start = end + 1, and empty runs between adjacent separators are dropped, so "a,,b" with ","
  // gives "a" and "b".
  std::string_view seps = viewOf(separators);
  std::size_t start = 0;
  while (start < text.size()) {
    std::size_t end = seps.empty() ? text.size() : text.find_first_of(seps, start);
    if (end == std::string_view::npos) end = text.size();
    if (end > start) piece(text.substr(start, end - start));
    start = end + 1;
  }
}

}  // namespace

// A null text or replacement counts as empty. Matches are found left to right and do not overlap,
// so "aaa" with pattern "aa" keeps the trailing "a". Out is written only after the last read of
// text, so text may be out's own buffer.
void replaceAll(std::string& out, const char* replacement, const char* text,
                const char* pattern) noexcept {
  try {
    std::string_view source = viewOf(text), from = viewOf(pattern), to = viewOf(replacement);
    if (from.empty()) {  // an empty pattern matches everywhere and never advances
      out.assign(source);
      return;
    }
    std::string result;
    std::size_t start = 0;
    for (std::size_t hit; (hit = source.find(from, start)) != std::string_view::npos;
         start = hit + from.size()) {
      result.append(source.substr(start, hit - start));
      result.append(to);
    }
    result.append(source.substr(start));
    out = std::move(result);
  } catch (...) {
  }
}

// A text made only of set bytes gives an empty out, so "  ab \n" trimmed by blanks gives "ab". The
// result is 1 whatever happens, memory failure included.
int trim(const char* text, const char* set, std::string& out) noexcept {
  try {
    std::string_view source = viewOf(text), bytes = setOf(set);
    std::size_t first = source.find_first_not_of(bytes);
    if (first == std::string_view::npos) {
      out.clear();
      return 1;
    }
    std::size_t last = source.find_last_not_of(bytes);
    out.assign(source.substr(first, last - first + 1));
  } catch (...) {
  }
  return 1;
}

int trimLeft(const char* text, const char* set, std::string& out) noexcept {
  try {
    std::string_view source = viewOf(text);
    std::size_t first = source.find_first_not_of(setOf(set));
    out.assign(first == std::string_view::npos ? std::string_view() : source.substr(first));
  } catch (...) {
  }
  return 1;
}

// An n of zero or less, or a null text, leaves out as it was instead of clearing it. An n past the
// end takes the whole text.
bool leftPart(int32_t n, const char* text, std::string& out) noexcept {
  if (n <= 0 || text == nullptr) return true;
  try {
    out.assign(std::string_view(text).substr(0, static_cast<std::size_t>(n)));
  } catch (...) {
  }
  return true;
}

// Takes the last n bytes, clamped to the length, so n = 2 on "abcde" gives "de".
bool rightPart(int32_t n, const char* text, std::string& out) noexcept {
  if (n <= 0 || text == nullptr) return true;
  try {
    std::string_view source(text);
    std::size_t count = std::min(source.size(), static_cast<std::size_t>(n));
    out.assign(source.substr(source.size() - count));
  } catch (...) {
  }
  return true;
}

// The arguments come as to, then from. Negative positions count from the end and to is exclusive,
// so "abcdef" with from -4 and to -1 gives begin 2 and end 5, which is "cde". An empty result
// leaves out unchanged.
bool midPart(int32_t to, int32_t from, const char* text, std::string& out) noexcept {
  if (text == nullptr || *text == '\0') return true;
  std::string_view source(text);
  // Positions are computed in 64 bits: a length near the int range plus a position
  // must not overflow.
  const int64_t length = static_cast<int64_t>(source.size());
  int64_t begin = from < 0 ? from + length : from;
  int64_t end = to < 0 ? to + length : to;
  if (begin < 0) begin = 0;
  end = std::clamp<int64_t>(end, 0, length);
  if (begin >= length || begin >= end) return true;
  try {
    out.assign(source.substr(static_cast<std::size_t>(begin), static_cast<std::size_t>(end - begin)));
  } catch (...) {
  }
  return true;
}

void makeSpaces(int32_t n, std::string& out) noexcept {
  if (n <= 0) return;
  try {
    out.assign(static_cast<std::size_t>(n), ' ');
  } catch (...) {
  }
}

// A text already n bytes or longer is kept whole and not cut; a shorter one gets spaces up to n.
void padRight(int32_t n, std::string& out, const char* text) noexcept {
  if (n <= 0 || text == nullptr) return;
  try {
    std::string result(text);
    if (result.size() < static_cast<std::size_t>(n)) result.resize(static_cast<std::size_t>(n), ' ');
    out = std::move(result);
  } catch (...) {
  }
}

// Texts of up to 12 bytes are kept as they are. A longer text keeps 9 bytes plus "...". If byte 8
// starts a double-byte pair, only 8 bytes are kept, plus "...." to still fill 12. The walk stops
// at 8 or 9, which is inside the text because it is longer than 12.
void shortenText(const char* text, std::string& out) noexcept {
  // 12 bytes: what a tab or list caption of the browser has room for.
  constexpr std::size_t kLongest = 12, kKept = 9;
  if (text == nullptr) return;
  try {
    std::string_view source(text);
    if (source.size() <= kLongest) {
      out.assign(source);
      return;
    }
    // Walk the characters from byte 0 to learn whether byte 8 starts a double-byte one.
    std::size_t i = 0;
    while (i < kKept - 1) i += isScriptLeadByte(source[i]) ? 2 : 1;
    bool splitsCharacter = i == kKept - 1 && isScriptLeadByte(source[i]);
    std::size_t kept = splitsCharacter ? kKept - 1 : kKept;
    out.assign(source.substr(0, kept));
    out.append(kLongest - kept, '.');
  } catch (...) {
  }
}

// The search covers strlen bytes, so a NUL byte is never found and gives -1.
int32_t findChar(char byte, const char* text) noexcept {
  if (text == nullptr) return -1;
  const void* hit = std::memchr(text, byte, std::strlen(text));
  return hit != nullptr ? static_cast<int32_t>(static_cast<const char*>(hit) - text) : -1;
}

// "GDI::newRect" gives "GDI" and "newRect". A leading "::" leaves nameSpace as it was, and with no
// "::" at all both outputs are untouched.
bool splitCallName(const char* name, std::string& nameSpace, std::string& function) noexcept {
  if (name == nullptr) return false;
  std::string_view whole(name);
  std::size_t colons = whole.find("::");
  if (colons == std::string_view::npos) return false;
  try {
    if (colons > 0) nameSpace.assign(whole.substr(0, colons));
    function.assign(whole.substr(colons + 2));
  } catch (...) {
  }
  return true;
}

// Lone CR and LF bytes are dropped, not turned into pairs, and only when CRLF pairs outnumber each
// kind of lone end. For example, "a\r\nb\r\nc\nd" has 2 pairs and 1 lone LF, so it becomes
// "a\r\nb\r\ncd" and returns 1. Otherwise the text is copied as it is and 0 is returned.
int32_t normalizeLineEnds(const char* text, std::string& out) noexcept {
  std::string_view source = viewOf(text);
  const std::size_t n = source.size();
  // Counting pass; the second byte of a double-byte character is never a line end.
  int64_t pairs = 0, loneCR = 0, loneLF = 0;
  for (std::size_t i = 0; i < n; ++i) {
    char c = source[i];
    if (isScriptLeadByte(c) && i + 1 < n) {
      ++i;
    } else if (c == '\r') {
      if (i + 1 < n && source[i + 1] == '\n') {
        ++pairs;
        ++i;
      } else {
        ++loneCR;
      }
    } else if (c == '\n') {
      ++loneLF;
    }
  }
  try {
    if (!(pairs > loneCR && pairs > loneLF && loneCR + loneLF > 0)) {
      out.assign(source);
      return 0;
    }
    std::string result;
    result.reserve(n);
    for (std::size_t i = 0; i < n; ++i) {
      char c = source[i];
      if (isScriptLeadByte(c) && i + 1 < n) {
        result.append(source.substr(i, 2));
        ++i;
      } else if (c == '\r' && i + 1 < n && source[i + 1] == '\n') {
        result.append("\r\n");
        ++i;
      } else if (c != '\r' && c != '\n') {
        result.push_back(c);
      }
    }
    out = std::move(result);
    return static_cast<int32_t>(loneCR + loneLF);
  } catch (...) {
    return 0;
  }
}

// Pieces are appended after whatever list already holds, since list is never cleared.
void splitText(const char* text, std::vector<std::string>& list, const char* separators) noexcept {
  try {
    forEachPiece(viewOf(text), separators, [&](std::string_view piece) { list.emplace_back(piece); });
  } catch (...) {
  }
}

namespace {

// The target as an emptied container, or a null-target proxy when it cannot be one.
Wrapper_YUB_IContainer emptiedObject(YUB_X* target) noexcept {
  // The status of assureObject is not checked; whether target became a container is judged from
  // the wrapper.
  if (target == nullptr) return Wrapper_YUB_IContainer(static_cast<YUB_IEntry*>(nullptr));
  sendUtil_assureObject(target);
  Wrapper_YUB_IContainer object(*target);
  if (!object.isObject()) return Wrapper_YUB_IContainer(static_cast<YUB_IEntry*>(nullptr));
  object.clear();
  return object;
}

void addString(const Wrapper_YUB_IContainer& object, std::string_view piece) {
  YUB_X value{std::string(piece)};
  object.add(&value);
}

}  // namespace

// The result is false only when target cannot be made a container. The old elements are cleared
// before the pieces are added.
bool splitToObject(YUB_X* target, const char* text, const char* separators) noexcept {
  Wrapper_YUB_IContainer object = emptiedObject(target);
  if (!object.hasTarget()) return false;
  try {
    forEachPiece(viewOf(text), separators, [&](std::string_view piece) { addString(object, piece); });
  } catch (...) {
  }
  return true;
}

// The last piece is always added, even when empty, so "a\r\n" gives "a" and "", and an empty text
// gives one empty string. Lone ends left in place by normalizeLineEnds stay inside their pieces.
bool splitLinesToObject(const char* text, YUB_X* target) noexcept {
  Wrapper_YUB_IContainer object = emptiedObject(target);
  if (!object.hasTarget()) return false;
  try {
    std::string normal;
    normalizeLineEnds(text, normal);
    std::string_view rest(normal);
    for (std::size_t end; (end = rest.find("\r\n")) != std::string_view::npos;
         rest.remove_prefix(end + 2))
      addString(object, rest.substr(0, end));
    addString(object, rest);
  } catch (...) {
  }
  return true;
}

}  // namespace objmodel
