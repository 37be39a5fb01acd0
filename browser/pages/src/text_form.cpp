// The form of a text file: its encoding and its line ends.
#include "browser/pages/text_form.h"

#include <algorithm>

namespace browser {
namespace {

constexpr std::string_view kByteOrderMark = "\xEF\xBB\xBF";

// The UTF-8 character at bytes[i] (strict: no overlong forms, no surrogates, at most
// U+10FFFF); its length in *length, 0 when the bytes there are no character.
char32_t utf8At(std::string_view bytes, std::size_t i, std::size_t* length) {
  auto byte = [&](std::size_t k) { return static_cast<unsigned char>(bytes[k]); };
  const unsigned char lead = byte(i);
  *length = 0;
  if (lead < 0x80) {
    *length = 1;
    return lead;
  }
  std::size_t n;
  char32_t code, least;
  if (lead >= 0xC2 && lead <= 0xDF) n = 2, code = lead & 0x1F, least = 0x80;
  else if (lead >= 0xE0 && lead <= 0xEF) n = 3, code = lead & 0x0F, least = 0x800;
  else if (lead >= 0xF0 && lead <= 0xF4) n = 4, code = lead & 0x07, least = 0x10000;
  else return 0;
  if (i + n > bytes.size()) return 0;
  for (std::size_t k = 1; k < n; ++k) {
    if ((byte(i + k) & 0xC0) != 0x80) return 0;
    code = code << 6 | (byte(i + k) & 0x3F);
  }
  if (code < least || code > 0x10FFFF || (code >= 0xD800 && code <= 0xDFFF)) return 0;
  *length = n;
  return code;
}

// True when every byte beyond ASCII is in a pair of GB2312's hanzi or CJK punctuation rows:
// the GBK reading is Chinese text.
bool readsAsChineseGbk(std::string_view bytes) {
  for (std::size_t i = 0; i < bytes.size(); ++i) {
    const auto lead = static_cast<unsigned char>(bytes[i]);
    if (lead < 0x80) continue;
    if (i + 1 >= bytes.size()) return false;
    const auto trail = static_cast<unsigned char>(bytes[++i]);
    const bool row = (lead >= 0xA1 && lead <= 0xA3) || (lead >= 0xB0 && lead <= 0xF7);
    if (!row || trail < 0xA1 || trail > 0xFE) return false;
  }
  return true;
}

enum class Script { None, Latin, Greek, Cyrillic, Armenian, Hebrew, Arabic, Sign, Other };

// What a character below U+0800 is in a text: a letter of an alphabet, a sign that may stand
// between words (ASCII's and Latin-1's), or something text in an alphabet does not hold
// (controls, marks, IPA, accents without their letter).
Script scriptOf(char32_t c) {
  if ((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z')) return Script::Latin;
  if (c < 0x80) return c < 0x20 && c != '\t' && c != '\n' && c != '\r' ? Script::Other
                                                                        : Script::Sign;
  if (c >= 0xA0 && c <= 0xBF) return Script::Sign;
  if (c == 0xD7 || c == 0xF7) return Script::Sign;
  if (c >= 0xC0 && c <= 0x24F) return Script::Latin;
  if (c >= 0x370 && c <= 0x3FF) return Script::Greek;
  if (c >= 0x400 && c <= 0x481) return Script::Cyrillic;
  if (c >= 0x48A && c <= 0x52F) return Script::Cyrillic;
  if (c >= 0x531 && c <= 0x587) return Script::Armenian;
  if (c >= 0x5D0 && c <= 0x5F2) return Script::Hebrew;
  if ((c >= 0x620 && c <= 0x64A) || (c >= 0x671 && c <= 0x6D3)) return Script::Arabic;
  return Script::Other;
}

// The UTF-8 reading of bytes whose every character lies below U+0800 is text in an alphabet
// (fileIsUtf8).
bool readsAsAlphabetText(std::string_view bytes) {
  Script word = Script::None;
  bool otherAlphabet = false;
  std::size_t asciiLetters = 0, latinBeyond = 0;
  for (std::size_t i = 0, n = 0; i < bytes.size(); i += n) {
    const char32_t c = utf8At(bytes, i, &n);
    if (n == 0) return false;
    const Script script = scriptOf(c);
    if (script == Script::Other) return false;
    if (script == Script::Sign) {
      word = Script::None;
      continue;
    }
    if (word != Script::None && word != script) return false;  // one word, two alphabets
    word = script;
    if (script != Script::Latin) otherAlphabet = true;
    else if (c < 0x80) ++asciiLetters;
    else ++latinBeyond;
  }
  return otherAlphabet || asciiLetters > latinBeyond;
}

}  // namespace

std::string_view lineEndBytes(LineEnd end) {
  switch (end) {
    case LineEnd::Lf: return "\n";
    case LineEnd::CrLf: return "\r\n";
    case LineEnd::Cr: return "\r";
    case LineEnd::None: break;
  }
  return {};
}

LineEnd lineEndAt(std::string_view bytes, std::size_t at, std::size_t* length) {
  *length = 0;
  if (at >= bytes.size()) return LineEnd::None;
  if (bytes[at] == '\n') {
    *length = 1;
    return LineEnd::Lf;
  }
  if (bytes[at] != '\r') return LineEnd::None;
  if (at + 1 < bytes.size() && bytes[at + 1] == '\n') {
    *length = 2;
    return LineEnd::CrLf;
  }
  *length = 1;
  return LineEnd::Cr;
}

bool validUtf8(std::string_view bytes) {
  for (std::size_t i = 0, n = 0; i < bytes.size(); i += n) {
    if (static_cast<unsigned char>(bytes[i]) < 0x80) {
      n = 1;
      continue;
    }
    utf8At(bytes, i, &n);
    if (n == 0) return false;
  }
  return true;
}

bool beyondAscii(std::string_view bytes) {
  for (const char c : bytes)
    if (static_cast<unsigned char>(c) >= 0x80) return true;
  return false;
}

bool fileIsUtf8(std::string_view bytes) {
  if (bytes.substr(0, kByteOrderMark.size()) == kByteOrderMark) return true;
  bool beyond = false, beyondTwoBytes = false;
  for (std::size_t i = 0, n = 0; i < bytes.size(); i += n) {
    if (static_cast<unsigned char>(bytes[i]) < 0x80) {
      n = 1;
      continue;
    }
    const char32_t c = utf8At(bytes, i, &n);
    if (n == 0) return false;
    beyond = true;
    beyondTwoBytes = beyondTwoBytes || c >= 0x800;
  }
  if (!beyond) return false;
  if (beyondTwoBytes || !readsAsChineseGbk(bytes)) return true;
  return readsAsAlphabetText(bytes);
}

TextForm textFormOf(std::string_view bytes) {
  TextForm form;
  form.utf8 = fileIsUtf8(bytes);
  form.byteOrderMark = form.utf8 && bytes.substr(0, kByteOrderMark.size()) == kByteOrderMark;
  form.ascii = !beyondAscii(bytes);
  form.alsoUtf8 = !form.utf8 && !form.ascii && validUtf8(bytes);
  std::size_t counts[4] = {0, 0, 0, 0};
  LineEnd first[3] = {LineEnd::None, LineEnd::None, LineEnd::None};
  std::size_t seen = 0;
  for (std::size_t i = 0; i < bytes.size(); ++i) {
    const char c = bytes[i];
    if (c != '\n' && c != '\r') continue;
    std::size_t length = 0;
    const LineEnd end = lineEndAt(bytes, i, &length);
    if (counts[static_cast<int>(end)]++ == 0 && seen < 3) first[seen++] = end;
    i += length - 1;
  }
  const std::size_t total = counts[1] + counts[2] + counts[3];
  form.lines = total + 1;
  if (total == 0) return form;  // CR LF for the lines the user adds
  // The most common end; among equals the one seen first.
  form.lineEnd = first[0];
  for (std::size_t k = 1; k < seen; ++k)
    if (counts[static_cast<int>(first[k])] > counts[static_cast<int>(form.lineEnd)])
      form.lineEnd = first[k];
  form.mixedLineEnds = seen > 1;
  return form;
}

}  // namespace browser
