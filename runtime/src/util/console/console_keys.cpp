// Mapping terminal key input to Windows console key codes.
#include "util/console/console_keys.h"

#include <string>

#include "util/text/os_text.h"

namespace util::console {
namespace {

struct SpecialKey {
  std::string_view sequence;  // bytes after ESC
  int prefix;                 // 224 for the cursor block, 0 for F1-F10
  int code;                   // the scan code Windows gives second
};

// xterm, VT220 and Linux console forms of the keys the Windows console reports.
constexpr SpecialKey kSpecialKeys[] = {
    {"[A", 224, 72},   {"[B", 224, 80},   {"[C", 224, 77},   {"[D", 224, 75},  // arrows
    {"OA", 224, 72},   {"OB", 224, 80},   {"OC", 224, 77},   {"OD", 224, 75},
    {"[H", 224, 71},   {"OH", 224, 71},   {"[1~", 224, 71},  {"[7~", 224, 71},  // Home
    {"[F", 224, 79},   {"OF", 224, 79},   {"[4~", 224, 79},  {"[8~", 224, 79},  // End
    {"[2~", 224, 82},  {"[3~", 224, 83},  {"[5~", 224, 73},  {"[6~", 224, 81},
    {"OP", 0, 59},     {"OQ", 0, 60},     {"OR", 0, 61},     {"OS", 0, 62},    // F1-F4
    {"[11~", 0, 59},   {"[12~", 0, 60},   {"[13~", 0, 61},   {"[14~", 0, 62},
    {"[[A", 0, 59},    {"[[B", 0, 60},    {"[[C", 0, 61},    {"[[D", 0, 62},
    {"[15~", 0, 63},   {"[[E", 0, 63},    {"[17~", 0, 64},   {"[18~", 0, 65},  // F5-F7
    {"[19~", 0, 66},   {"[20~", 0, 67},   {"[21~", 0, 68},                     // F8-F10
    {"[23~", 224, 133}, {"[24~", 224, 134},                                    // F11, F12
};

}  // namespace

std::optional<std::vector<int>> specialKeyCodes(std::string_view afterEscape) {
  for (const SpecialKey& key : kSpecialKeys)
    if (key.sequence == afterEscape) return std::vector<int>{key.prefix, key.code};
  return std::nullopt;
}

bool escapeSequenceComplete(std::string_view s) {
  if (s.empty()) return false;
  if (s[0] == 'O') return s.size() >= 2;
  if (s[0] != '[') return true;
  if (s.size() == 2 && s[1] == '[') return false;  // "[[A": Linux console F1-F5
  if (s.size() >= 3 && s[1] == '[') return true;
  unsigned char last = static_cast<unsigned char>(s.back());
  return s.size() >= 2 && last >= 0x40 && last <= 0x7E;
}

std::vector<int> characterCodes(std::string_view utf8) {
  if (utf8.size() == 1) {
    unsigned char c = static_cast<unsigned char>(utf8[0]);
    if (c == '\n') return {13};
    if (c == 127) return {8};
    return {c};
  }
  std::vector<int> codes;
  for (char b : ostext::fromOs(utf8))
    codes.push_back(static_cast<unsigned char>(b));
  return codes;
}

}  // namespace util::console
