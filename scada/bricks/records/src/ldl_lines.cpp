// Line writers of the design text.
#include "scada/bricks/records/ldl_lines.h"

#include "objmodel/stubs.h"
#include "objmodel/value.h"
#include "platform/numtext.h"

namespace scadaLDL {
namespace {

// Builds open, key, close, a tab, the value and CRLF. The extra 5 reserved bytes are the two
// brackets, the tab, CR and LF.
std::string makeLine(char open, char close, std::string_view key, std::string_view value) {
  std::string s;
  s.reserve(key.size() + value.size() + 5);
  s += open;
  s += key;
  s += close;
  s += '\t';
  s += lineValue(value);
  s += "\r\n";
  return s;
}

}  // namespace

// Every line break becomes CRLF followed by a tab, so continuation lines start with a tab.
// Example: "a\nb" becomes "a\r\n\tb". A value with no break is returned unchanged.
std::string lineValue(std::string_view value) {
  if (value.find_first_of("\r\n") == std::string_view::npos) return std::string(value);
  std::string out;
  out.reserve(value.size() + 8);
  for (std::size_t i = 0; i < value.size(); ++i) {
    const char c = value[i];
    if (c != '\r' && c != '\n') {
      out.push_back(c);
      continue;
    }
    // CRLF counts as one break, so "a\r\nb" gives a single "\r\n\t". A lone CR or LF also counts
    // as one.
    if (c == '\r' && i + 1 < value.size() && value[i + 1] == '\n') ++i;
    out.append("\r\n\t");
  }
  return out;
}

// Values go in round brackets here and in square brackets in textLine.
std::string line(std::string_view key, std::string_view value) {
  return makeLine('(', ')', key, value);
}

std::string textLine(std::string_view key, std::string_view value) {
  return makeLine('[', ']', key, value);
}

std::string intLine(std::string_view key, int32_t value) {
  return line(key, platform::formatInt(value));
}

std::string colorText(uint32_t colorRef) {
  std::string text;
  objmodel::sendUtil_toColorString(colorRef, text);
  return text;
}

std::string realText(double value) {
  YUB_X real(value);
  std::string text;
  objmodel::sendUtil_toString(&real, text);
  return text;
}

// An int is tried first, then a real, then a string. Any other kind returns false and leaves out
// untouched.
bool writtenText(const YUB_IX& value, std::string& out) {
  int32_t whole = 0;
  double real = 0;
  if (value.isInt() && value.getInt(whole)) {
    out = platform::formatInt(whole);
  } else if (value.isReal() && value.getReal(real)) {
    out = realText(real);
  } else if (value.isString()) {
    value.getString(out);
  } else {
    return false;
  }
  return true;
}

// Accepts an optional leading minus, then digits with at most one point, and needs at least one
// digit. Example: "-.5" is true, while "-", "." and "1.2.3" are false.
bool readsAsNumber(std::string_view text) {
  if (text.starts_with('-')) text.remove_prefix(1);
  if (text.empty()) return false;
  bool digit = false, point = false;
  for (char c : text) {
    if (c == '.' && !point) {
      point = true;
    } else if (c >= '0' && c <= '9') {
      digit = true;
    } else {
      return false;
    }
  }
  return digit;
}

std::string authorLine(std::string_view key, const YUB_IX& value) {
  std::string text;
  if (!writtenText(value, text)) return {};
  // A string that reads as a number goes in square brackets, so the text "12" and the int 12 are
  // written differently. A value with no written form gives an empty text.
  return value.isString() && readsAsNumber(text) ? textLine(key, text) : line(key, text);
}

// These writers replace out and never append to it.
void writeLine(std::string_view value, std::string& out, std::string_view key) {
  out = line(key, value);
}

void writeTextLine(std::string_view value, std::string& out, std::string_view key) {
  out = textLine(key, value);
}

void writeInt(std::string_view key, int32_t value, std::string& out) {
  out = intLine(key, value);
}

void writeReal(std::string& out, double value, std::string_view key) {
  out = line(key, realText(value));
}

void writeDotted(std::string_view value, std::string& out, std::string_view key,
                 std::string_view prefix) {
  // The key becomes prefix.key. Example: prefix "font" with key "name" gives "(font.name)\t…".
  out = line(std::string(prefix) + "." + std::string(key), value);
}

void writeDottedInt(std::string_view key, std::string& out, std::string_view prefix,
                    int32_t value) {
  out = intLine(std::string(prefix) + "." + std::string(key), value);
}

void writeFontAutoSize(std::string& out, double rate) { writeReal(out, rate, "font.autoSizeRate"); }

}  // namespace scadaLDL
