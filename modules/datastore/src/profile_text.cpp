// Reading and editing ini text.
#include "datastore/profile_text.h"

#include <vector>

#include "gbk_text.h"

namespace datastore::profile {
namespace {

// Reads and edits ini text without building a tree. linesOf splits the text into Line records that
// hold byte offsets into the text, and classify marks each one as a section header, a key line or
// another line. findSection and findKey then find a section's lines and a key inside them, with
// names compared through equalNoCase. findValue reads a value, and withValue builds a new copy of
// the text with one value set. Lines that are not touched keep their bytes, and a missing section
// or key is added.
bool isBlank(char c) { return c == ' ' || c == '\t'; }

// A CR is trimmed only at the end, so a content line that ends in CR LF still yields clean names
// and values.
std::string_view trimmed(std::string_view s) {
  while (!s.empty() && isBlank(s.front())) s.remove_prefix(1);
  while (!s.empty() && (isBlank(s.back()) || s.back() == '\r')) s.remove_suffix(1);
  return s;
}

struct Line {
  enum class Kind { Other, Section, Key } kind = Kind::Other;
  std::size_t begin = 0;      // first byte
  std::size_t valueAt = 0;    // Key: where the value starts (after "=" and its blanks)
  std::size_t contentEnd = 0; // end of the content, before CR LF or LF
  std::size_t end = 0;        // after the line end
  std::string_view name;      // Section: the section name; Key: the key; trimmed
  std::string_view value;     // Key: the value, trimmed
};

Line classify(std::string_view text, std::size_t begin, std::size_t contentEnd, std::size_t end) {
  Line line;
  line.begin = begin;
  line.contentEnd = contentEnd;
  line.end = end;
  std::string_view content = text.substr(begin, contentEnd - begin);
  std::string_view body = trimmed(content);
  // A line whose trimmed body starts with ";" stays Other. So does a "[" line with no "]", even
  // when it holds "=", so it is never read as a key.
  if (body.empty() || body[0] == ';') return line;
  if (body[0] == '[') {
    std::size_t close = findAsciiChar(body, ']', 1);
    if (close != std::string_view::npos) {
      line.kind = Line::Kind::Section;
      line.name = trimmed(body.substr(1, close - 1));
    }
    return line;
  }
  // The search runs on the untrimmed content, so the offsets it gives stay relative to begin.
  std::size_t equals = content.find('=');  // "=" is never the second byte of a character
  if (equals == std::string_view::npos) return line;
  line.name = trimmed(content.substr(0, equals));
  if (line.name.empty()) return line;
  line.kind = Line::Kind::Key;
  std::size_t valueAt = equals + 1;
  while (valueAt < content.size() && isBlank(content[valueAt])) ++valueAt;
  // valueAt is an offset into the whole text, so withValue can splice there. For example, the line
  // "name = Bob" at offset 0 has "=" at 5, valueAt 7 and the value "Bob".
  line.valueAt = begin + valueAt;
  line.value = trimmed(content.substr(valueAt));
  return line;
}

std::vector<Line> linesOf(std::string_view text) {
  std::vector<Line> lines;
  std::size_t begin = 0;
  while (begin < text.size()) {
    std::size_t lf = text.find('\n', begin);
    std::size_t end = lf == std::string_view::npos ? text.size() : lf + 1;
    std::size_t contentEnd = lf == std::string_view::npos ? text.size() : lf;
    // The CR is dropped only when it comes just before the LF, or at the end of an unterminated
    // last line.
    if (contentEnd > begin && text[contentEnd - 1] == '\r') --contentEnd;
    lines.push_back(classify(text, begin, contentEnd, end));
    begin = end;
  }
  return lines;
}

// Where the section's lines lie: [header, next header) as line indexes; header is the
// line count when the section is missing.
struct SectionSpan {
  std::size_t header;
  std::size_t end;
};

SectionSpan findSection(const std::vector<Line>& lines, std::string_view section) {
  std::size_t header = lines.size();
  for (std::size_t i = 0; i < lines.size(); ++i) {
    if (lines[i].kind != Line::Kind::Section) continue;
    // The first header that matches wins. Its span stops at the next header of any name, so later
    // sections with the same name are never searched.
    if (header != lines.size()) return {header, i};
    if (equalNoCase(lines[i].name, section)) header = i;
  }
  return {header, lines.size()};
}

// The first key line of the name within the span; the span's end when there is none.
std::size_t findKey(const std::vector<Line>& lines, SectionSpan span, std::string_view key) {
  for (std::size_t i = span.header + 1; i < span.end; ++i)
    if (lines[i].kind == Line::Kind::Key && equalNoCase(lines[i].name, key)) return i;
  return span.end;
}

std::string_view lineEndOf(std::string_view text) {
  std::size_t lf = text.find('\n');
  // LF is chosen only when the first LF has no CR before it. Text with no LF at all gets CR LF.
  if (lf != std::string_view::npos && (lf == 0 || text[lf - 1] != '\r')) return "\n";
  return "\r\n";
}

}  // namespace

std::optional<std::string> findValue(std::string_view text, std::string_view section,
                                     std::string_view key) {
  std::vector<Line> lines = linesOf(text);
  SectionSpan span = findSection(lines, trimmed(section));
  if (span.header == lines.size()) return std::nullopt;
  std::size_t at = findKey(lines, span, trimmed(key));
  if (at == span.end) return std::nullopt;
  std::string_view value = lines[at].value;
  // Quotes are removed only as a matching pair: 'a' gives a, while "a' is returned as it stands.
  if (value.size() >= 2 && (value.front() == '"' || value.front() == '\'') &&
      value.back() == value.front())
    value = value.substr(1, value.size() - 2);
  return std::string(value);
}

// Parsing stops at the first byte that is not a digit of the base. For example, "12abc" gives 12,
// "0x1F" gives 31 and "-0b101" gives -5. A lone "0" has no room for a prefix and stays base 10.
int32_t intOfValue(std::string_view value) {
  std::size_t i = 0;
  while (i < value.size() && static_cast<unsigned char>(value[i]) <= ' ') ++i;
  bool negative = false;
  if (i < value.size() && (value[i] == '+' || value[i] == '-')) negative = value[i++] == '-';
  uint32_t base = 10;
  if (i + 1 < value.size() && value[i] == '0') {
    char prefix = value[i + 1];
    base = prefix == 'x' || prefix == 'X' ? 16 : prefix == 'o' || prefix == 'O' ? 8
         : prefix == 'b' || prefix == 'B' ? 2 : 10;
    if (base != 10) i += 2;
  }
  uint32_t total = 0;
  for (; i < value.size(); ++i) {
    char c = value[i];
    uint32_t digit = c >= '0' && c <= '9' ? c - '0'
                   : c >= 'a' && c <= 'f' ? c - 'a' + 10
                   : c >= 'A' && c <= 'F' ? c - 'A' + 10 : 99;
    if (digit >= base) break;
    total = total * base + digit;
  }
  // The negation is done in unsigned arithmetic and then cast. For "-5", 0u - 5 is 4294967291,
  // which casts to -5.
  return static_cast<int32_t>(negative ? 0u - total : total);
}

bool isWritable(std::string_view section, std::string_view key, std::string_view value) {
  auto hasBreak = [](std::string_view s) { return s.find_first_of("\r\n") != s.npos; };
  // A line break in any part would split the written line into several lines.
  if (hasBreak(section) || hasBreak(key) || hasBreak(value)) return false;
  std::string_view s = trimmed(section), k = trimmed(key);
  if (s.empty() || findAsciiChar(s, ']', 0) != std::string_view::npos) return false;
  return !k.empty() && k.find('=') == k.npos && k[0] != '[' && k[0] != ';';
}

std::string withValue(std::string_view text, std::string_view section, std::string_view key,
                      std::string_view value) {
  std::string_view eol = lineEndOf(text);
  std::string_view s = trimmed(section), k = trimmed(key);
  std::vector<Line> lines = linesOf(text);
  SectionSpan span = findSection(lines, s);
  std::string out;
  if (span.header == lines.size()) {
    out = text;
    if (!out.empty() && out.back() != '\n') out += eol;
    // When the last line has content, a blank line is added before the new section. "a=1" with no
    // LF becomes "a=1\r\n\r\n[s]\r\nk=v\r\n".
    if (!lines.empty() && lines.back().contentEnd > lines.back().begin) out += eol;
    out.append("[").append(s).append("]").append(eol);
    out.append(k).append("=").append(value).append(eol);
    return out;
  }
  std::size_t at = findKey(lines, span, k);
  if (at != span.end) {
    const Line& line = lines[at];
    // The key, the "=" and the blanks after it are kept. The old value, including any trailing
    // blanks, is replaced up to contentEnd, and the line's own ending is kept.
    out = text.substr(0, line.valueAt);
    out.append(value);
    out.append(text.substr(line.contentEnd));
    return out;
  }
  // A new key goes after the section's last key line, or straight after the header when there is
  // none. Blank or comment lines that follow the last key therefore stay below the new one.
  std::size_t after = span.header;
  for (std::size_t i = span.header + 1; i < span.end; ++i)
    if (lines[i].kind == Line::Kind::Key) after = i;
  const Line& anchor = lines[after];
  out = text.substr(0, anchor.end);
  // If the anchor is an unterminated last line, it first gets a line end so the new key starts on
  // its own line.
  if (anchor.end == 0 || text[anchor.end - 1] != '\n') out += eol;  // a last line without LF
  out.append(k).append("=").append(value).append(eol);
  out.append(text.substr(anchor.end));
  return out;
}

}  // namespace datastore::profile
