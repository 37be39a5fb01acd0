// Shortcut texts, their match against the keys held, and the menu bar's scan.
#include "browser/menus/shortcut.h"

#include <string>
#include <vector>

#include "objmodel/named_call.h"
#include "objmodel/proxies.h"
#include "browser/base/text_match.h"

namespace browser::menus {
namespace {

// Maps a key word to its virtual-key code; words are compared without regard to case.
struct KeyWord {
  const char* word;
  uint8_t key;
};
constexpr KeyWord kKeyWords[] = {
    {"esc", vk::kEscape}, {"tab", vk::kTab},     {"back", vk::kBack},     {"enter", vk::kReturn},
    {"space", vk::kSpace}, {"up", vk::kUp},      {"down", vk::kDown},     {"left", vk::kLeft},
    {"right", vk::kRight}, {"home", vk::kHome},  {"end", vk::kEnd},       {"insert", vk::kInsert},
    {"delete", vk::kDelete}};

// A one-character piece is stored as the key byte exactly as written, so "Ctrl+a" stores 'a'.
// Longer pieces set a modifier or, through the table, a named key. A longer piece that is neither
// leaves the shortcut unchanged, so "Ctrl+F4" ends with key 0 and is rejected.
void applyPiece(std::string_view piece, Shortcut& out) {
  if (piece.size() == 1) {
    out.key = static_cast<uint8_t>(piece[0]);
    return;
  }
  if (equalsNoCase(piece, "Ctrl")) out.ctrl = 1;
  else if (equalsNoCase(piece, "Shift")) out.shift = 1;
  else if (equalsNoCase(piece, "Alt")) out.alt = 1;
  else if (equalsNoCase(piece, "window")) out.win = 1;
  for (const KeyWord& row : kKeyWords)
    if (equalsNoCase(piece, row.word)) out.key = row.key;
}

bool isLetter(uint8_t c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }
// Only ASCII lower-case letters move, by 32 ('a' 97 to 'A' 65); every other byte passes through.
uint8_t upper(uint8_t c) { return c >= 'a' && c <= 'z' ? static_cast<uint8_t>(c - 32) : c; }

// Keys that are modifiers of the held combination themselves, and plain keys: never a
// shortcut.
bool neverShortcut(const KeyMessage& m) {
  const KeyMods& k = m.mods;
  // Each check drops the press of a modifier key that the held state already reports, such as the
  // Alt key (kMenu) while alt is set.
  if (k.ctrl && m.code == vk::kControl) return true;
  if (m.code == vk::kShift && k.shift) return true;  // with Ctrl down or up alike
  if (!k.ctrl && !k.shift && !k.alt && !k.win) return true;
  if (k.win && (m.code == vk::kLWin || m.code == vk::kRWin)) return true;
  if (k.alt && m.code == vk::kMenu) return true;
  return false;
}

}  // namespace

// Resets out, then splits on '+', dropping empty pieces. "Ctrl+Shift+F" gives Ctrl, Shift and F
// and succeeds with ctrl, shift and key 'F'. Fewer than two pieces fails, so "F" and "Ctrl++" are
// rejected. Success also needs a key and at least one modifier.
bool parseShortcutText(std::string_view text, Shortcut& out) {
  out = Shortcut{};
  std::vector<std::string_view> pieces;
  std::size_t start = 0;
  while (start <= text.size()) {
    std::size_t plus = text.find('+', start);
    if (plus == std::string_view::npos) plus = text.size();
    if (plus > start) pieces.push_back(text.substr(start, plus - start));
    start = plus + 1;
  }
  if (pieces.size() < 2) return false;
  for (std::string_view piece : pieces) applyPiece(piece, out);
  return out.key != 0 && (out.alt || out.ctrl || out.shift || out.win);
}

// Only a non-empty string value is parsed; out is reset even when parsing fails.
bool parseShortcut(const YUB_X& value, Shortcut& out) {
  out = Shortcut{};
  if (!value.isString()) return false;
  const char* text = value.getCStr();
  if (text == nullptr || *text == '\0') return false;
  return parseShortcutText(text, out);
}

// Ctrl is not compared here; matchingShortcut checks it. Letters compare without case, so key 'f'
// matches a shortcut stored as 'F'. Other keys must be equal byte for byte.
bool matchShortcut(const Shortcut& s, bool shift, bool alt, bool win, uint8_t key) {
  if (s.shift != shift || s.alt != alt || s.win != win) return false;
  if (isLetter(key) && isLetter(s.key)) return upper(key) == upper(s.key);
  return key == s.key;
}

// Any failing step yields an empty list: no target, no object under "$$I", or a failing "enumSBs"
// call. Bricks without a parsable keyboardShortCut member are skipped, and each kept entry pairs
// the parsed keys with its brick.
std::vector<BarShortcut> barShortcuts(YUB_X& menuBarWindow) {
  std::vector<BarShortcut> shortcuts;
  Wrapper_YUB_IContainer window(menuBarWindow);
  if (!window.hasTarget()) return shortcuts;
  YUB_X rootName("$$I"), root, bricks;
  if (window.get(&rootName, &root) != 1 || !root.isObject()) return shortcuts;
  if (objmodel::sendCall(root.getObject(), "enumSBs", &bricks) != 1) return shortcuts;
  Wrapper_YUB_IContainer list(bricks);
  const int32_t size = list.getSize();
  for (int32_t i = 0; i < size; ++i) {
    YUB_X at(i), brick, text, member("keyboardShortCut");
    if (list.get(&at, &brick) != 1 || !brick.isObject()) continue;
    if (Wrapper_YUB_IContainer(brick).get(&member, &text) != 1) continue;
    Shortcut keys;
    if (parseShortcut(text, keys)) shortcuts.push_back({keys, brick});
  }
  return shortcuts;
}

bool mayBeShortcut(const KeyMessage& message) {
  return message.kind != KeyKind::Other && !neverShortcut(message);
}

const BarShortcut* matchingShortcut(const std::vector<BarShortcut>& shortcuts,
                                    const KeyMessage& message) {
  if (!mayBeShortcut(message)) return nullptr;
  // Only the low byte of the code is compared, and the first matching shortcut in list order wins.
  const uint8_t key = static_cast<uint8_t>(message.code & 0xFF);
  for (const BarShortcut& shortcut : shortcuts) {
    const Shortcut& keys = shortcut.keys;
    if ((keys.ctrl != 0) == message.mods.ctrl &&
        matchShortcut(keys, message.mods.shift, message.mods.alt, message.mods.win, key))
      return &shortcut;
  }
  return nullptr;
}

}  // namespace browser::menus
