/*
 * Translates Qt key events into virtual-key codes, scan codes and key-flag words using the
 * gui::win constants. virtualKeyOf handles digits, letters and function keys by arithmetic, keypad
 * operators by a switch, and every other key through kKeys. scanCodeOf maps a virtual-key code
 * back to a scan code through fixed ranges, kLetterScans, kKeypadScans and then kScans. keyFlagsOf
 * combines that scan code with bits for extended rows, auto-repeat and key release. isSystemKey
 * decides from the modifiers and the virtual key. virtualKeyOfEvent exposes virtualKeyOf outside
 * the detail namespace.
 */
#include "virtual_keys.h"

#include <QKeyEvent>

#include "gui/window_styles.h"

namespace gui::detail {
namespace {

using namespace gui::win;

struct KeyRow {
  int qt;
  int vk;
  // Rows marked true get the 0x100 bit from keyFlagsOf.
  bool extended;
};

// Keys whose Qt code is not their virtual-key code (letters and digits are the same in both).
constexpr KeyRow kKeys[] = {
    {Qt::Key_Backspace, VK_BACK, false},  {Qt::Key_Tab, VK_TAB, false},
    {Qt::Key_Backtab, VK_TAB, false},     {Qt::Key_Return, VK_RETURN, false},
    {Qt::Key_Enter, VK_RETURN, true},     {Qt::Key_Shift, VK_SHIFT, false},
    {Qt::Key_Control, VK_CONTROL, false}, {Qt::Key_Alt, VK_MENU, false},
    {Qt::Key_Pause, 0x13, false},         {Qt::Key_CapsLock, 0x14, false},
    {Qt::Key_Escape, VK_ESCAPE, false},   {Qt::Key_Space, VK_SPACE, false},
    {Qt::Key_PageUp, VK_PRIOR, true},     {Qt::Key_PageDown, VK_NEXT, true},
    {Qt::Key_End, VK_END, true},          {Qt::Key_Home, VK_HOME, true},
    {Qt::Key_Left, VK_LEFT, true},        {Qt::Key_Up, VK_UP, true},
    {Qt::Key_Right, VK_RIGHT, true},      {Qt::Key_Down, VK_DOWN, true},
    {Qt::Key_Print, 0x2C, true},          {Qt::Key_Insert, VK_INSERT, true},
    {Qt::Key_Delete, VK_DELETE, true},    {Qt::Key_Meta, 0x5B, true},
    {Qt::Key_Menu, 0x5D, true},           {Qt::Key_NumLock, 0x90, true},
    {Qt::Key_ScrollLock, 0x91, false},    {Qt::Key_Semicolon, 0xBA, false},
    {Qt::Key_Colon, 0xBA, false},         {Qt::Key_Equal, 0xBB, false},
    {Qt::Key_Plus, 0xBB, false},          {Qt::Key_Comma, 0xBC, false},
    {Qt::Key_Less, 0xBC, false},          {Qt::Key_Minus, 0xBD, false},
    {Qt::Key_Underscore, 0xBD, false},    {Qt::Key_Period, 0xBE, false},
    {Qt::Key_Greater, 0xBE, false},       {Qt::Key_Slash, 0xBF, false},
    {Qt::Key_Question, 0xBF, false},      {Qt::Key_QuoteLeft, 0xC0, false},
    {Qt::Key_AsciiTilde, 0xC0, false},    {Qt::Key_BracketLeft, 0xDB, false},
    {Qt::Key_BraceLeft, 0xDB, false},     {Qt::Key_Backslash, 0xDC, false},
    {Qt::Key_Bar, 0xDC, false},           {Qt::Key_BracketRight, 0xDD, false},
    {Qt::Key_BraceRight, 0xDD, false},    {Qt::Key_Apostrophe, 0xDE, false},
    {Qt::Key_QuoteDbl, 0xDE, false},
};

// Scan codes by virtual-key code where they are not in a run below.
struct ScanRow {
  int vk;
  int scan;
};
// Shifted and unshifted Qt keys share a virtual-key code in kKeys, for example Semicolon and
// Colon, so one row here serves both.
constexpr ScanRow kScans[] = {
    {VK_BACK, 0x0E},  {VK_TAB, 0x0F},    {VK_RETURN, 0x1C}, {VK_SHIFT, 0x2A},
    {VK_CONTROL, 0x1D}, {VK_MENU, 0x38}, {0x13, 0x45},      {0x14, 0x3A},
    {VK_ESCAPE, 0x01}, {VK_SPACE, 0x39}, {VK_PRIOR, 0x49},  {VK_NEXT, 0x51},
    {VK_END, 0x4F},   {VK_HOME, 0x47},   {VK_LEFT, 0x4B},   {VK_UP, 0x48},
    {VK_RIGHT, 0x4D}, {VK_DOWN, 0x50},   {0x2C, 0x37},      {VK_INSERT, 0x52},
    {VK_DELETE, 0x53}, {0x5B, 0x5B},     {0x5D, 0x5D},      {0x90, 0x45},
    {0x91, 0x46},     {0xBA, 0x27},      {0xBB, 0x0D},      {0xBC, 0x33},
    {0xBD, 0x0C},     {0xBE, 0x34},      {0xBF, 0x35},      {0xC0, 0x29},
    {0xDB, 0x1A},     {0xDC, 0x2B},      {0xDD, 0x1B},      {0xDE, 0x28},
    {0x6A, 0x37},     {0x6B, 0x4E},      {0x6D, 0x4A},      {0x6E, 0x53},
    {0x6F, 0x35},     {VK_F1 + 10, 0x57}, {VK_F1 + 11, 0x58},
};
// Letters A to Z in the order of their virtual-key codes.
constexpr unsigned char kLetterScans[26] = {
    0x1E, 0x30, 0x2E, 0x20, 0x12, 0x21, 0x22, 0x23, 0x17, 0x24, 0x25, 0x26, 0x32,
    0x31, 0x18, 0x19, 0x10, 0x13, 0x1F, 0x14, 0x16, 0x2F, 0x11, 0x2D, 0x15, 0x2C};
// The keypad digits 0 to 9.
constexpr unsigned char kKeypadScans[10] = {0x52, 0x4F, 0x50, 0x51, 0x4B,
                                            0x4C, 0x4D, 0x47, 0x48, 0x49};

// A linear search in which the first match wins; a key not in kKeys gives null.
const KeyRow* rowOf(int key) {
  for (const KeyRow& row : kKeys)
    if (row.qt == key) return &row;
  return nullptr;
}

}  // namespace

int virtualKeyOf(const QKeyEvent* event) {
  const int key = event->key();
  const bool keypad = event->modifiers() & Qt::KeypadModifier;
  // Keypad digits map to 0x60 plus the digit, so keypad 5 gives 0x65. Other digits keep their Qt
  // code.
  if (key >= Qt::Key_0 && key <= Qt::Key_9) return keypad ? 0x60 + (key - Qt::Key_0) : key;
  if (key >= Qt::Key_A && key <= Qt::Key_Z) return key;
  // F1 to F24 follow on from VK_F1, so F10 gives VK_F1 + 9.
  if (key >= Qt::Key_F1 && key <= Qt::Key_F24) return VK_F1 + (key - Qt::Key_F1);
  // Keypad operators are checked before kKeys, where Key_Plus, for example, maps to 0xBB instead
  // of 0x6B.
  if (keypad) {
    switch (key) {
      case Qt::Key_Asterisk: return 0x6A;
      case Qt::Key_Plus: return 0x6B;
      case Qt::Key_Minus: return 0x6D;
      case Qt::Key_Period: return 0x6E;
      case Qt::Key_Slash: return 0x6F;
      default: break;
    }
  }
  const KeyRow* row = rowOf(key);
  // A key found nowhere gives 0.
  return row != nullptr ? row->vk : 0;
}

int scanCodeOf(int vk) {
  // For digits, '0' gives 0x0B and '3' gives 0x02 + 2 = 0x04.
  if (vk >= 'A' && vk <= 'Z') return kLetterScans[vk - 'A'];
  if (vk == '0') return 0x0B;
  if (vk >= '1' && vk <= '9') return 0x02 + (vk - '1');
  if (vk >= 0x60 && vk <= 0x69) return kKeypadScans[vk - 0x60];
  // Only F1 to F10 come from this range; F11 and F12 come from kScans, and higher function keys
  // give 0.
  if (vk >= VK_F1 && vk <= VK_F1 + 9) return 0x3B + (vk - VK_F1);
  for (const ScanRow& row : kScans)
    if (row.vk == vk) return row.scan;
  return 0;
}

bool isSystemKey(const QKeyEvent* event, int virtualKey) {
  // Alt held down, F10, or the Alt key itself counts as a system key.
  return (event->modifiers() & Qt::AltModifier) || virtualKey == VK_F1 + 9 ||
         virtualKey == VK_MENU;
}

int keyFlagsOf(const QKeyEvent* event, int virtualKey) {
  int flags = scanCodeOf(virtualKey);
  const KeyRow* row = rowOf(event->key());
  // The extended bit is set only when the row's code equals virtualKey, so keypad Plus (0x6B
  // against the row's 0xBB) never gets it. Under the keypad modifier, only Enter keeps it.
  if (row != nullptr && row->vk == virtualKey && row->extended &&
      !(event->modifiers() & Qt::KeypadModifier && event->key() != Qt::Key_Enter))
    flags |= 0x100;
  if (event->isAutoRepeat()) flags |= 0x4000;
  // A release adds 0xC000, which also contains the 0x4000 bit.
  if (event->type() == QEvent::KeyRelease) flags |= 0xC000;
  return flags;
}

}  // namespace gui::detail

#include "gui/qt_keys.h"

namespace gui {

int virtualKeyOfEvent(const QKeyEvent* event) { return detail::virtualKeyOf(event); }

}  // namespace gui
