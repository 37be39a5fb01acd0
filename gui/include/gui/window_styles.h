// The Windows style words, notification codes and message numbers the window layer keeps.
// Pages store controls by these values, so they stay exactly as Windows defines them.
#pragma once
#include <cstdint>

namespace gui::win {

// Window styles (all kinds).
constexpr uint32_t WS_CHILD = 0x40000000;
constexpr uint32_t WS_VISIBLE = 0x10000000;
constexpr uint32_t WS_DISABLED = 0x08000000;
constexpr uint32_t WS_CLIPCHILDREN = 0x02000000;
constexpr uint32_t WS_BORDER = 0x00800000;
constexpr uint32_t WS_VSCROLL = 0x00200000;
constexpr uint32_t WS_HSCROLL = 0x00100000;
constexpr uint32_t WS_EX_CLIENTEDGE = 0x00000200;

// Buttons: the type is the low four bits.
constexpr uint32_t BS_TYPEMASK = 0xF;
constexpr uint32_t BS_PUSHBUTTON = 0, BS_DEFPUSHBUTTON = 1, BS_AUTOCHECKBOX = 3, BS_3STATE = 5,
                   BS_AUTO3STATE = 6, BS_GROUPBOX = 7, BS_AUTORADIOBUTTON = 9;
constexpr uint32_t BS_LEFTTEXT = 0x20;

// Statics: the type is the low five bits.
constexpr uint32_t SS_TYPEMASK = 0x1F;
constexpr uint32_t SS_LEFT = 0, SS_CENTER = 1, SS_RIGHT = 2, SS_BLACKRECT = 4, SS_GRAYRECT = 5,
                   SS_WHITERECT = 6, SS_BLACKFRAME = 7, SS_GRAYFRAME = 8, SS_WHITEFRAME = 9,
                   SS_SIMPLE = 11, SS_LEFTNOWORDWRAP = 12, SS_ETCHEDHORZ = 16,
                   SS_ETCHEDVERT = 17, SS_ETCHEDFRAME = 18;
constexpr uint32_t SS_NOPREFIX = 0x80, SS_SUNKEN = 0x1000;
constexpr uint32_t SS_ELLIPSISMASK = 0xC000, SS_ENDELLIPSIS = 0x4000, SS_PATHELLIPSIS = 0x8000,
                   SS_WORDELLIPSIS = 0xC000;

// Edits.
constexpr uint32_t ES_CENTER = 1, ES_RIGHT = 2, ES_MULTILINE = 4, ES_UPPERCASE = 8,
                   ES_LOWERCASE = 0x10, ES_PASSWORD = 0x20, ES_AUTOHSCROLL = 0x80,
                   ES_READONLY = 0x800, ES_NUMBER = 0x2000;

// List boxes.
constexpr uint32_t LBS_NOTIFY = 1, LBS_SORT = 2, LBS_MULTIPLESEL = 8, LBS_EXTENDEDSEL = 0x800;

// Combo boxes: the type is the low two bits.
constexpr uint32_t CBS_TYPEMASK = 3, CBS_SIMPLE = 1, CBS_DROPDOWN = 2, CBS_DROPDOWNLIST = 3;
constexpr uint32_t CBS_SORT = 0x100, CBS_UPPERCASE = 0x2000, CBS_LOWERCASE = 0x4000;

// Scroll bars, sliders, progress bars, trees.
constexpr uint32_t SBS_VERT = 1;
constexpr uint32_t TBS_VERT = 2;
constexpr uint32_t PBS_SMOOTH = 1;
constexpr uint32_t TVS_HASBUTTONS = 1, TVS_HASLINES = 2, TVS_LINESATROOT = 4;

// Notification codes carried by WM_COMMAND.
constexpr int BN_CLICKED = 0;
constexpr int LBN_SELCHANGE = 1, LBN_DBLCLK = 2;
constexpr int EN_SETFOCUS = 0x100, EN_KILLFOCUS = 0x200;

// Mouse key-state flags (MK_).
constexpr int MK_LBUTTON = 1, MK_RBUTTON = 2, MK_SHIFT = 4, MK_CONTROL = 8, MK_MBUTTON = 0x10,
              MK_XBUTTON1 = 0x20, MK_XBUTTON2 = 0x40;

// Virtual-key codes the window layer names.
constexpr int VK_BACK = 0x08, VK_TAB = 0x09, VK_RETURN = 0x0D, VK_SHIFT = 0x10, VK_CONTROL = 0x11,
              VK_MENU = 0x12, VK_ESCAPE = 0x1B, VK_SPACE = 0x20, VK_PRIOR = 0x21, VK_NEXT = 0x22,
              VK_END = 0x23, VK_HOME = 0x24, VK_LEFT = 0x25, VK_UP = 0x26, VK_RIGHT = 0x27,
              VK_DOWN = 0x28, VK_INSERT = 0x2D, VK_DELETE = 0x2E, VK_F1 = 0x70;

// Messages.
constexpr uint32_t WM_COMMAND = 0x111;

// A command message's wParam: the control id in the low word, the code in the high word.
constexpr uint64_t commandWParam(int id, int code) {
  return (static_cast<uint64_t>(static_cast<uint16_t>(code)) << 16) | static_cast<uint16_t>(id);
}

}  // namespace gui::win
