/*
 * Maps a Qt key event to a Windows virtual-key code and to the key-data flags of its message.
 * Digits, letters and function keys are computed, keypad operators come from a switch, and the
 * rest from a table; keyFlagsOf looks up the same table to decide the extended flag.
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

// Linear search. Each Qt code appears in one row, but rows may share a virtual-key code: Key_Colon
// and Key_Semicolon both give 0xBA.
const KeyRow* rowOf(int key) {
  for (const KeyRow& row : kKeys)
    if (row.qt == key) return &row;
  return nullptr;
}

}  // namespace

int virtualKeyOf(const QKeyEvent* event) {
  const int key = event->key();
  const bool keypad = event->modifiers() & Qt::KeypadModifier;
  // Keypad digits are offset from 0x60, so Key_7 with the keypad modifier gives 0x67; other digits
  // keep their Qt code.
  if (key >= Qt::Key_0 && key <= Qt::Key_9) return keypad ? 0x60 + (key - Qt::Key_0) : key;
  if (key >= Qt::Key_A && key <= Qt::Key_Z) return key;
  // Key_F3 gives VK_F1 + 2.
  if (key >= Qt::Key_F1 && key <= Qt::Key_F24) return VK_F1 + (key - Qt::Key_F1);
  // Checked before the table, which would give the main keyboard's code for Key_Plus, Key_Minus,
  // Key_Period and Key_Slash.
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
  return row != nullptr ? row->vk : 0;
}

int keyFlagsOf(const QKeyEvent* event, int virtualKey) {
  int flags = 0;
  const KeyRow* row = rowOf(event->key());
  // The flag needs the reported code to be the row's own, and a key without the keypad modifier
  // unless it is Enter: Key_Left with that modifier gets no 0x100, keypad Enter does.
  if (row != nullptr && row->vk == virtualKey && row->extended &&
      !(event->modifiers() & Qt::KeypadModifier && event->key() != Qt::Key_Enter))
    flags |= 0x100;
  if (event->isAutoRepeat()) flags |= 0x4000;
  // 0xC000 is the release bit 0x8000 together with the already-down bit 0x4000.
  if (event->type() == QEvent::KeyRelease) flags |= 0xC000;
  return flags;
}

}  // namespace gui::detail
