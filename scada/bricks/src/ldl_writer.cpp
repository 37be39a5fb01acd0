// The design text's line writers and the spelling of its values.
#include "scada/bricks/ldl_writer.h"

#include "objmodel/stubs.h"

namespace scadaLDL {

std::string lineValue(std::string_view value) {
  // A value with no CR or LF comes back unchanged. Otherwise each line break becomes CR LF TAB, so
  // the value's later lines continue the current design line. For example, "a\r\nb\nc" becomes
  // "a\r\n\tb\r\n\tc".
  if (value.find_first_of("\r\n") == std::string_view::npos) return std::string(value);
  std::string out;
  out.reserve(value.size() + 8);
  for (std::size_t i = 0; i < value.size(); ++i) {
    const char c = value[i];
    if (c != '\r' && c != '\n') {
      out.push_back(c);
      continue;
    }
    // A CR LF pair is one break, not two; a lone CR or a lone LF is also one break.
    if (c == '\r' && i + 1 < value.size() && value[i + 1] == '\n') ++i;
    out.append("\r\n\t");
  }
  return out;
}

namespace {
void line(std::string& out, char open, std::string_view key, char close, std::string_view value) {
  // `out` is cleared first, so it holds only this one line afterwards. Callers that gather several
  // lines must append elsewhere.
  out.clear();
  out.push_back(open);
  out.append(key);
  out.push_back(close);
  out.push_back('\t');
  out.append(lineValue(value));
  out.append("\r\n");
}
}  // namespace

void writeLine(std::string_view value, std::string& out, std::string_view key) {
  // A parenthesised key, so writeLine(value "5", key "x") gives "(x)\t5\r\n".
  line(out, '(', key, ')', value);
}

void writeTextLine(std::string_view value, std::string& out, std::string_view key) {
  line(out, '[', key, ']', value);
}

// Numbers are spelled by the object model's own toString, through a YUB_X, so written values match
// its spelling.
std::string intText(int32_t value) {
  YUB_X v(value);
  std::string text;
  objmodel::sendUtil_toString(&v, text);
  return text;
}

std::string realText(double value) {
  YUB_X v(value);
  std::string text;
  objmodel::sendUtil_toString(&v, text);
  return text;
}

void writeInt(std::string_view key, int32_t value, std::string& out) {
  // Parameter order differs between these writers (key first here, `out` first in writeReal); the
  // arguments are all strings or numbers, so check the order by the signature.
  writeLine(intText(value), out, key);
}

void writeReal(std::string& out, double value, std::string_view key) {
  writeLine(realText(value), out, key);
}

void writeDotted(std::string_view value, std::string& out, std::string_view key,
                 std::string_view prefix) {
  // The key becomes prefix, a dot, then key; for example, prefix "font" and key "size" give the
  // key "font.size".
  std::string dotted(prefix);
  dotted.push_back('.');
  dotted.append(key);
  writeLine(value, out, dotted);
}

void writeDottedInt(std::string_view key, std::string& out, std::string_view prefix,
                    int32_t value) {
  writeDotted(intText(value), out, key, prefix);
}

void writeFontAutoSize(std::string& out, double rate) {
  writeReal(out, rate, "font.autoSizeRate");
}

}  // namespace scadaLDL
