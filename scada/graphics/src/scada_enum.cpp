// DrawFrameControl and DrawEdge names with their Windows values.
#include "graphics/scada_enum.h"

#include <strings.h>

#include <span>
#include <string>

namespace {

// A name and the value it stands for; each table below is searched front to back and the first
// entry whose name matches wins.
struct Named {
  const char* name;
  int32_t value;
};

// Order does not matter to the lookup, and case does not either: "dfc_scroll" finds the same entry
// as "DFC_SCROLL".
constexpr Named kDfcTypes[] = {{"DFC_BUTTON", 4}, {"DFC_CAPTION", 1}, {"DFC_MENU", 2},
                               {"DFC_POPUPMENU", 5}, {"DFC_SCROLL", 3}};

// Several names share a value (DFCS_CAPTIONCLOSE, DFCS_MENUARROW, DFCS_SCROLLUP and
// DFCS_BUTTONCHECK are all 0), because only name-to-value lookups are made. A string names a
// single entry, so a combination such as a kind plus DFCS_PUSHED can only be passed as a number.
constexpr Named kDfcStates[] = {
    {"DFCS_CAPTIONCLOSE", 0x0},       {"DFCS_CAPTIONMIN", 0x1},
    {"DFCS_CAPTIONMAX", 0x2},         {"DFCS_CAPTIONRESTORE", 0x3},
    {"DFCS_CAPTIONHELP", 0x4},        {"DFCS_MENUARROW", 0x0},
    {"DFCS_MENUCHECK", 0x1},          {"DFCS_MENUBULLET", 0x2},
    {"DFCS_MENUARROWRIGHT", 0x4},     {"DFCS_SCROLLUP", 0x0},
    {"DFCS_SCROLLDOWN", 0x1},         {"DFCS_SCROLLLEFT", 0x2},
    {"DFCS_SCROLLRIGHT", 0x3},        {"DFCS_SCROLLCOMBOBOX", 0x5},
    {"DFCS_SCROLLSIZEGRIP", 0x8},     {"DFCS_SCROLLSIZEGRIPRIGHT", 0x10},
    {"DFCS_BUTTONCHECK", 0x0},        {"DFCS_BUTTONRADIOIMAGE", 0x1},
    {"DFCS_BUTTONRADIOMASK", 0x2},    {"DFCS_BUTTONRADIO", 0x4},
    {"DFCS_BUTTON3STATE", 0x8},       {"DFCS_BUTTONPUSH", 0x10},
    {"DFCS_INACTIVE", 0x100},         {"DFCS_PUSHED", 0x200},
    {"DFCS_CHECKED", 0x400},          {"DFCS_TRANSPARENT", 0x800},
    {"DFCS_HOT", 0x1000},             {"DFCS_ADJUSTRECT", 0x2000},
    {"DFCS_FLAT", 0x4000},            {"DFCS_MONO", 0x8000},
};

constexpr Named kEdges[] = {
    {"none", 0}, {"bump", 9}, {"ETCHED", 6}, {"RAISED", 5}, {"SUNKEN", 10}};

// Combined entries are written out because a string picks one entry: TOPLEFT 0x3 is LEFT 0x1 | TOP
// 0x2, and RECT 0xF is all four sides.
constexpr Named kEdgeFlags[] = {
    {"LEFT", 0x1},          {"TOP", 0x2},
    {"RIGHT", 0x4},         {"BOTTOM", 0x8},
    {"TOPLEFT", 0x3},       {"TOPRIGHT", 0x6},
    {"BOTTOMLEFT", 0x9},    {"BOTTOMRIGHT", 0xC},
    {"RECT", 0xF},          {"DIAGONAL", 0x10},
    {"DIAGONAL_ENDTOPRIGHT", 0x16},    {"DIAGONAL_ENDTOPLEFT", 0x13},
    {"DIAGONAL_ENDBOTTOMLEFT", 0x19},  {"DIAGONAL_ENDBOTTOMRIGHT", 0x1C},
    {"MIDDLE", 0x800},      {"SOFT", 0x1000},
    {"ADJUST", 0x2000},     {"FLAT", 0x4000},
    {"MONO", 0x8000},
};

// A string is only matched against the names, so an unknown name or a digit string such as "5"
// gives the fallback. A number is returned as it is, even if no entry has that value. A null
// pointer, or a value that is neither a string nor a number, also gives the fallback.
int32_t lookUp(YUB_IX* value, std::span<const Named> names, int32_t fallback) noexcept {
  if (value == nullptr) return fallback;
  YUB_IX* held = value->deref();
  if (held->isString()) {
    std::string text;
    held->getString(text);
    for (const Named& n : names)
      if (strcasecmp(text.c_str(), n.name) == 0) return n.value;
    return fallback;
  }
  // Starts at the fallback so that a number getInt cannot convert still answers the fallback.
  int32_t number = fallback;
  if (held->isNumber() && held->getInt(number)) return number;
  return fallback;
}

}  // namespace

namespace scadaEnum {

// The fallback 4 is the table's DFC_BUTTON value.
int32_t dfcTypeOf(YUB_IX* value) noexcept { return lookUp(value, kDfcTypes, 4); }
// The fallback 16 is 0x10, the value both DFCS_SCROLLSIZEGRIPRIGHT and DFCS_BUTTONPUSH carry.
int32_t dfcStateOf(YUB_IX* value) noexcept { return lookUp(value, kDfcStates, 16); }
int32_t edgeTypeOf(YUB_IX* value) noexcept { return lookUp(value, kEdges, 0); }
int32_t edgeFlagsOf(YUB_IX* value) noexcept { return lookUp(value, kEdgeFlags, 0); }

}  // namespace scadaEnum
