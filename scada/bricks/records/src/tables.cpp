// Every name table of the page format and the readers that use them. Numbers are the values
// pages carry: the Windows constants for edges, border flags, pen styles, static types,
// frame controls and window styles.
#include "scada/bricks/records/tables.h"

#include "objmodel/value.h"

namespace scadaEnum {
namespace {

// One row of a name table, pairing a name with the code a page stores for it.
struct Named {
  const char* name;
  int32_t code;
};

// Rows go in through add in array order. Where two rows share a code (35 in arrowTypes), that
// order decides which name the code is written with. defaultCode is stored on the table for
// lookups that find no name.
template <std::size_t N>
scadaEnumTable build(int32_t defaultCode, const Named (&rows)[N]) {
  scadaEnumTable t;
  t.defaultCode = defaultCode;
  for (const Named& r : rows) t.add(r.name, r.code);
  return t;
}

// One row of a style table: the bit (or field value) flag, its name and, for values that belong to
// a multi-bit field, that field's mask.
struct Flag {
  int32_t flag;
  const char* name;
  // Zero for single-bit flags such as WS_VISIBLE. Set to kButtonTypeField or kEllipsisField for
  // rows that name a value inside that field.
  int32_t mask = 0;
};

// Like build, but with no default code: rows go to add in order with their mask.
template <std::size_t N>
scadaStyleTable buildStyles(const Flag (&rows)[N]) {
  scadaStyleTable t;
  for (const Flag& r : rows) t.add(r.flag, r.name, r.mask);
  return t;
}

// A text by name; anything else as an int, kept when inside [lo, hi], else outOfRange;
// a value that reads as no int gives failed.
int32_t read(const scadaEnumTable& table, const YUB_IX& value, int32_t lo, int32_t hi,
             int32_t outOfRange, int32_t failed) {
  // deref is non-const, hence the cast; the value itself is only read through v.
  const YUB_IX* v = const_cast<YUB_IX&>(value).deref();
  // A text always goes to the table, and a null C string counts as empty. A name that is not
  // listed gives what codeOf gives; the arrow test expects -1, arrowTypes' default, for "arrow".
  // Names match without regard to case, since "HOLLOWTRIANGLE" reads as 2.
  if (v->isString()) {
    const char* text = v->getCStr();
    return table.codeOf(text ? text : "");
  }
  int32_t n = 0;
  // Neither a text nor an int, for example an object, gives failed. That is 4 (DFC_BUTTON) for
  // dfcTypeOf, 16 for dfcStateOf and 0 for every other reader.
  if (!v->getInt(n)) return failed;
  // The range check applies only to numbers: bgnTypeOf keeps 2 but turns 7 into 0. Numbers are
  // never checked against the table, so a code with no name inside the range survives.
  return n >= lo && n <= hi ? n : outOfRange;
}

// Bounds that span every int32, so a reader given them never returns outOfRange and keeps any
// number as written.
constexpr int32_t kAny0 = INT32_MIN, kAny1 = INT32_MAX;

}  // namespace

// The default -1 is the arrow code for an unknown name, which the arrow test reads back and which
// draws nothing.
const scadaEnumTable& arrowTypes() {
  // Codes 6 and 27 have no name; 35 has two ("threeDots" names it).
  static const scadaEnumTable t = build(
      -1, {{"none", 0},           {"lines", 1},           {"hollowTriangle", 2},
           {"filledTriangle", 3}, {"hollowDiamond", 4},   {"filledDiamond", 5},
           {"halfHead", 8},       {"slashedCross", 9},    {"filledEllipse", 10},
           {"hollowEllipse", 11}, {"doubleHollowTriangle", 12},
           {"doubleFilledTriangle", 13},                  {"unfilledTriangle", 14},
           {"filledDot", 15},     {"dimensionOrigin", 16}, {"blankedDot", 17},
           {"filledBox", 18},     {"blankedBox", 19},     {"slashArrow", 20},
           {"integralSymbol", 21}, {"crowFoot", 22},      {"cross", 23},
           {"filledConcave", 24}, {"blankedConcave", 25}, {"rounded", 26},
           {"halfDiamond", 7},    {"openDiamond", 28},    {"filledDotNTriangle", 29},
           {"oneOrMany", 30},     {"noneOrMany", 31},     {"oneOrNone", 32},
           {"oneExactly", 33},    {"backSlash", 34},      {"threeDots", 35},
           {"maxArrowType", 35}});
  // Built once, on first use, as a function-local static; later calls return the same table.
  return t;
}

// Background kinds; 3 is the highest code, which is the upper bound bgnTypeOf checks.
const scadaEnumTable& bgnTypes() {
  static const scadaEnumTable t =
      build(0, {{"none", 0}, {"common", 1}, {"image", 2}, {"commonAndImage", 3}});
  return t;
}

// Gradient directions; codes 0 to 6 match fillStyleOf's range.
const scadaEnumTable& fillStyles() {
  static const scadaEnumTable t =
      build(0, {{"common", 0}, {"LeftToRight", 1}, {"RightToLeft", 2}, {"TopToBottom", 3},
                {"BottomToTop", 4}, {"CenterToLeftRight", 5}, {"CenterToTopBottom", 6}});
  return t;
}

// Image placement kinds; codes 0 to 6 match imageFillStyleOf's range.
const scadaEnumTable& imageFillStyles() {
  static const scadaEnumTable t =
      build(0, {{"common", 0}, {"tile", 1}, {"tileFlipX", 2}, {"tileFlipY", 3},
                {"tileFlipXY", 4}, {"clamp", 5}, {"center", 6}});
  return t;
}

// A lambda initialises the static, so the extra reading-only name is added once, together with the
// rows.
const scadaEnumTable& borderShapes() {
  static const scadaEnumTable t = [] {
    // Codes are listed out of numeric order ("google" is 11 between 1 and 2). The highest, 20, is
    // borderShapeOf's upper bound.
    scadaEnumTable b = build(
        0, {{"none", 0},
            {"common", 1},
            {"google", 11},
            {"roundRect", 2},
            {"topRoundRect", 3},
            {"topRoundRectBottomNone", 4},
            {"bottomRoundRect", 5},
            {"bottomRoundRectTopNone", 6},
            {"leftRoundRect", 7},
            {"leftRoundRectRightNone", 8},
            {"rightRoundRect", 9},
            {"rightRoundRectLeftNone", 10},
            {"ellipse", 12},
            {"diamond", 13},
            {"upTriangle", 14},
            {"rightTriangle", 15},
            {"downTriangle", 16},
            {"leftTriangle", 17},
            {"hegagon", 18},
            {"hegagonVert", 19},
            {"octagon", 20}});
    // Accepted on reading only, after "common", so code 1 keeps the name "common".
    b.addLookup("rect", 1);
    return b;
  }();
  return t;
}

// Edge kinds; edgeTypeOf keeps any other number unchanged.
const scadaEnumTable& edgeTypes() {
  static const scadaEnumTable t =
      build(0, {{"none", 0}, {"bump", 9}, {"ETCHED", 6}, {"RAISED", 5}, {"SUNKEN", 10}});
  return t;
}

// Side flags, where the combined names are sums of the single sides: TOPLEFT 3 is TOP 2 plus LEFT
// 1, and RECT 15 is all four. The diagonal entries add 16 to a corner pair, for example 25 is 16
// plus BOTTOMLEFT 9.
const scadaEnumTable& edgeFlags() {
  static const scadaEnumTable t = build(0, {{"none", 0},
                                            {"RECT", 15},
                                            {"LEFT", 1},
                                            {"BOTTOM", 8},
                                            {"RIGHT", 4},
                                            {"TOP", 2},
                                            {"TOPLEFT", 3},
                                            {"TOPRIGHT", 6},
                                            {"BOTTOMLEFT", 9},
                                            {"BOTTOMRIGHT", 12},
                                            {"DIAGONAL_ENDBOTTOMLEFT", 25},
                                            {"DIAGONAL_ENDBOTTOMRIGHT", 28},
                                            {"DIAGONAL_ENDTOPLEFT", 19},
                                            {"DIAGONAL_ENDTOPRIGHT", 22},
                                            {"TOP_BOTTOM", 10},
                                            {"LEFT_RIGHT", 5},
                                            {"TOP_LEFT_BOTTOM", 11},
                                            {"TOP_RIGHT_BOTTOM", 14},
                                            {"LEFT_RIGHT_BOTTOM", 13},
                                            {"LEFT_RIGHT_TOP", 7}});
  return t;
}

// scadaPen::read and write both use this table: names for codes 0 to 5, other numbers kept as they
// are.
const scadaEnumTable& penStyles() {
  static const scadaEnumTable t = build(
      0, {{"solid", 0}, {"dash", 1}, {"dot", 2}, {"dashdot", 3}, {"dashdotdot", 4}, {"null", 5}});
  return t;
}

// Codes 10 and 13 are absent. A page carrying either still keeps it, because staticTypeOf accepts
// any number.
const scadaEnumTable& staticTypes() {
  static const scadaEnumTable t =
      build(0, {{"SS_LEFT", 0},         {"SS_CENTER", 1},        {"SS_RIGHT", 2},
                {"SS_ICON", 3},         {"SS_BLACKRECT", 4},     {"SS_GRAYRECT", 5},
                {"SS_WHITERECT", 6},    {"SS_BLACKFRAME", 7},    {"SS_GRAYFRAME", 8},
                {"SS_WHITEFRAME", 9},   {"SS_SIMPLE", 11},       {"SS_LEFTNOWORDWRAP", 12},
                {"SS_BITMAP", 14},      {"SS_ENHMETAFILE", 15},  {"SS_ETCHEDHORZ", 16},
                {"SS_ETCHEDVERT", 17},  {"SS_ETCHEDFRAME", 18}});
  return t;
}

// Rows are not in code order, and the default is DFC_BUTTON (4), which is also dfcTypeOf's value
// for unreadable input.
const scadaEnumTable& dfcTypes() {
  static const scadaEnumTable t = build(4, {{"DFC_BUTTON", 4},
                                            {"DFC_CAPTION", 1},
                                            {"DFC_MENU", 2},
                                            {"DFC_POPUPMENU", 5},
                                            {"DFC_SCROLL", 3}});
  return t;
}

const scadaEnumTable& dfcStates() {
  // Names are accepted, none is offered (the values overlap between control types).
  static const scadaEnumTable t = [] {
    // Many codes repeat across control types (0x0 is BUTTONCHECK, CAPTIONCLOSE, MENUARROW and
    // SCROLLUP). The last nine are modifier bits shared by all types.
    static constexpr Named rows[] = {{"DFCS_BUTTON3STATE", 0x8},
                                     {"DFCS_BUTTONCHECK", 0x0},
                                     {"DFCS_BUTTONPUSH", 0x10},
                                     {"DFCS_BUTTONRADIO", 0x4},
                                     {"DFCS_BUTTONRADIOIMAGE", 0x1},
                                     {"DFCS_CAPTIONCLOSE", 0x0},
                                     {"DFCS_CAPTIONHELP", 0x4},
                                     {"DFCS_CAPTIONMAX", 0x2},
                                     {"DFCS_CAPTIONMIN", 0x1},
                                     {"DFCS_CAPTIONRESTORE", 0x3},
                                     {"DFCS_MENUARROW", 0x0},
                                     {"DFCS_MENUARROWRIGHT", 0x4},
                                     {"DFCS_MENUBULLET", 0x2},
                                     {"DFCS_MENUCHECK", 0x1},
                                     {"DFCS_SCROLLCOMBOBOX", 0x5},
                                     {"DFCS_SCROLLDOWN", 0x1},
                                     {"DFCS_SCROLLLEFT", 0x2},
                                     {"DFCS_SCROLLRIGHT", 0x3},
                                     {"DFCS_SCROLLSIZEGRIP", 0x8},
                                     {"DFCS_SCROLLSIZEGRIPRIGHT", 0x10},
                                     {"DFCS_SCROLLUP", 0x0},
                                     {"DFCS_ADJUSTRECT", 0x2000},
                                     {"DFCS_CHECKED", 0x400},
                                     {"DFCS_FLAT", 0x4000},
                                     {"DFCS_HOT", 0x1000},
                                     {"DFCS_INACTIVE", 0x100},
                                     {"DFCS_MONO", 0x8000},
                                     {"DFCS_PUSHED", 0x200}};
    // Built by hand rather than with build, so every row goes in with addLookup instead of add.
    scadaEnumTable s;
    s.defaultCode = 4;
    for (const Named& r : rows) s.addLookup(r.name, r.code);
    return s;
  }();
  return t;
}

// The button types are one field (the low four bits); the static ellipsis kinds another.
constexpr int32_t kButtonTypeField = 0x0F;
// Covers both ellipsis bits: SS_ENDELLIPSIS 0x4000, SS_PATHELLIPSIS 0x8000, and 0xC000 when both
// are set.
constexpr int32_t kEllipsisField = 0xC000;

// The type rows are values inside the low-four-bit field rather than separate bits: 9 and 3 share
// bit 1. BS_PUSHBUTTON is the field value 0. Only BS_LEFTTEXT and WS_VISIBLE stand alone.
const scadaStyleTable& buttonStyles() {
  static const scadaStyleTable t = buildStyles({{3, "BS_AUTOCHECKBOX", kButtonTypeField},
                                                {9, "BS_AUTORADIOBUTTON", kButtonTypeField},
                                                {6, "BS_AUTO3STATE", kButtonTypeField},
                                                {1, "BS_DEFPUSHBUTTON", kButtonTypeField},
                                                {0x20, "BS_LEFTTEXT"},
                                                {0, "BS_PUSHBUTTON", kButtonTypeField},
                                                {5, "BS_3STATE", kButtonTypeField},
                                                {0x10000000, "WS_VISIBLE"}});
  return t;
}

// Every row here is a single bit with no field mask.
const scadaStyleTable& comboBoxStyles() {
  static const scadaStyleTable t = buildStyles({{0x40, "CBS_AUTOHSCROLL"},
                                                {0x200, "CBS_HASSTRINGS"},
                                                {0x80, "CBS_OEMCONVERT"},
                                                {0x100, "CBS_SORT"},
                                                {0x800, "CBS_DISABLENOSCROLL"},
                                                {0x400, "CBS_NOINTEGRALHEIGHT"},
                                                {0x2000, "CBS_UPPERCASE"},
                                                {0x4000, "CBS_LOWERCASE"},
                                                {0x10000000, "WS_VISIBLE"},
                                                {0x100000, "WS_HSCROLL"},
                                                {0x200000, "WS_VSCROLL"}});
  return t;
}

// ES_LEFT, ES_CENTER and ES_RIGHT (0, 1, 2) are listed without a mask, unlike the button type
// field.
const scadaStyleTable& editStyles() {
  static const scadaStyleTable t = buildStyles({{0x80, "ES_AUTOHSCROLL"},
                                                {0x40, "ES_AUTOVSCROLL"},
                                                {4, "ES_MULTILINE"},
                                                {0x100, "ES_NOHIDESEL"},
                                                {0x400, "ES_OEMCONVERT"},
                                                {0x20, "ES_PASSWORD"},
                                                {0x10, "ES_LOWERCASE"},
                                                {8, "ES_UPPERCASE"},
                                                {0x800, "ES_READONLY"},
                                                {0x1000, "ES_WANTRETURN"},
                                                {0x2000, "ES_NUMBER"},
                                                {0, "ES_LEFT"},
                                                {1, "ES_CENTER"},
                                                {2, "ES_RIGHT"},
                                                {0x100000, "WS_HSCROLL"},
                                                {0x200000, "WS_VSCROLL"},
                                                {0x10000000, "WS_VISIBLE"}});
  return t;
}

// Three names share the value 0: WS_EX_LEFT, WS_EX_LTRREADING and WS_EX_RIGHTSCROLLBAR.
const scadaStyleTable& editExStyles() {
  static const scadaStyleTable t = buildStyles({{0x10, "WS_EX_ACCEPTFILES"},
                                                {0x200, "WS_EX_CLIENTEDGE"},
                                                {0x10000, "WS_EX_CONTROLPARENT"},
                                                {0, "WS_EX_LEFT"},
                                                {0x4000, "WS_EX_LEFTSCROLLBAR"},
                                                {0, "WS_EX_LTRREADING"},
                                                {4, "WS_EX_NOPARENTNOTIFY"},
                                                {0x1000, "WS_EX_RIGHT"},
                                                {0, "WS_EX_RIGHTSCROLLBAR"},
                                                {0x2000, "WS_EX_RTLREADING"},
                                                {8, "WS_EX_TOPMOST"},
                                                {0x20, "WS_EX_TRANSPARENT"},
                                                {0x100, "WS_EX_WINDOWEDGE"}});
  return t;
}

// List-box bits, all single bits with no field mask.
const scadaStyleTable& listBoxStyles() {
  static const scadaStyleTable t = buildStyles({{0x800, "LBS_EXTENDEDSEL"},
                                                {0x200, "LBS_MULTICOLUMN"},
                                                {8, "LBS_MULTIPLESEL"},
                                                {0x100, "LBS_NOINTEGRALHEIGHT"},
                                                {4, "LBS_NOREDRAW"},
                                                {2, "LBS_SORT"},
                                                {0x80, "LBS_USETABSTOPS"},
                                                {0x400, "LBS_WANTKEYBOARDINPUT"},
                                                {0x1000, "LBS_DISABLENOSCROLL"},
                                                {0x10000000, "WS_VISIBLE"}});
  return t;
}

// The three ellipsis rows carry kEllipsisField, so 0xC000 names the whole field as well as the
// combination of both bits.
const scadaStyleTable& staticStyles() {
  static const scadaStyleTable t = buildStyles({{0x40, "SS_REALSIZECONTROL"},
                                                {0x80, "SS_NOPREFIX"},
                                                {0x400, "SS_RIGHTJUST"},
                                                {0x800, "SS_REALSIZEIMAGE"},
                                                {0x1000, "SS_SUNKEN"},
                                                {0x2000, "SS_EDITCONTROL"},
                                                {0x4000, "SS_ENDELLIPSIS", kEllipsisField},
                                                {0x8000, "SS_PATHELLIPSIS", kEllipsisField},
                                                {0xC000, "SS_ELLIPSISMASK", kEllipsisField},
                                                {0x800000, "WS_BORDER"},
                                                {0x10000000, "WS_VISIBLE"}});
  return t;
}

// These five bound numbers to the highest code in their table. arrowTypeOf therefore turns 40 into
// 0, but keeps 6, which has no name.
int32_t arrowTypeOf(const YUB_IX& v) { return read(arrowTypes(), v, 0, 35, 0, 0); }
int32_t bgnTypeOf(const YUB_IX& v) { return read(bgnTypes(), v, 0, 3, 0, 0); }
int32_t fillStyleOf(const YUB_IX& v) { return read(fillStyles(), v, 0, 6, 0, 0); }
int32_t imageFillStyleOf(const YUB_IX& v) { return read(imageFillStyles(), v, 0, 6, 0, 0); }
int32_t borderShapeOf(const YUB_IX& v) { return read(borderShapes(), v, 0, 20, 0, 0); }
// The rest accept any number, so a page's code that is not listed, such as pen style 7, passes
// through unchanged.
int32_t edgeTypeOf(const YUB_IX& v) { return read(edgeTypes(), v, kAny0, kAny1, 0, 0); }
int32_t edgeFlagsOf(const YUB_IX& v) { return read(edgeFlags(), v, kAny0, kAny1, 0, 0); }
int32_t penStyleOf(const YUB_IX& v) { return read(penStyles(), v, kAny0, kAny1, 0, 0); }
int32_t staticTypeOf(const YUB_IX& v) { return read(staticTypes(), v, kAny0, kAny1, 0, 0); }
// Only the failed value differs from the other readers: a value that is neither text nor int
// becomes DFC_BUTTON.
int32_t dfcTypeOf(const YUB_IX& v) { return read(dfcTypes(), v, kAny0, kAny1, 0, 4); }
// Unreadable input gives 16, not the table's default code of 4.
int32_t dfcStateOf(const YUB_IX& v) { return read(dfcStates(), v, kAny0, kAny1, 0, 16); }

}  // namespace scadaEnum
