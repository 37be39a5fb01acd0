// The "GDI::" factories of the GDI+ script objects: colours, graphics, pens, images,
// brushes, fonts, matrices and points.
#include <strings.h>

#include <new>
#include <string>

#include "scada/graphics/args.h"
#include "scada/graphics/factories.h"
#include "scada/graphics/gdip_brush.h"
#include "scada/graphics/gdip_color.h"
#include "scada/graphics/gdip_font.h"
#include "scada/graphics/gdip_graphics.h"
#include "scada/graphics/gdip_image.h"
#include "scada/graphics/gdip_matrix.h"
#include "scada/graphics/gdip_pen.h"
#include "scada/graphics/gdip_point.h"
#include "scada/graphics/gdip_rect.h"
#include "objmodel/paths.h"
#include "objmodel/stubs.h"

namespace graphics {

namespace {

// Pairs a case-insensitive text with the number a factory receives in its place.
struct Named {
  const char* name;
  int value;
};

// Style 15 (75 percent) has no name; "Hor" and "Vert" are short forms.
constexpr Named kHatchNames[] = {
    {"Horizontal", 0},              {"Hor", 0},
    {"Vertical", 1},                {"Vert", 1},
    {"ForwardDiagonal", 2},         {"BackwardDiagonal", 3},
    {"Cross", 4},                   {"DiagonalCross", 5},
    {"05Percent", 6},               {"10Percent", 7},
    {"20Percent", 8},               {"25Percent", 9},
    {"30Percent", 10},              {"40Percent", 11},
    {"50Percent", 12},              {"60Percent", 13},
    {"70Percent", 14},              {"80Percent", 16},
    {"90Percent", 17},              {"LightDownwardDiagonal", 18},
    {"LightUpwardDiagonal", 19},    {"DarkDownwardDiagonal", 20},
    {"DarkUpwardDiagonal", 21},     {"WideDownwardDiagonal", 22},
    {"WideUpwardDiagonal", 23},     {"LightVertical", 24},
    {"LightHorizontal", 25},        {"NarrowVertical", 26},
    {"NarrowHorizontal", 27},       {"DarkVertical", 28},
    {"DarkHorizontal", 29},         {"DashedDownwardDiagonal", 30},
    {"DashedUpwardDiagonal", 31},   {"DashedHorizontal", 32},
    {"DashedVertical", 33},         {"SmallConfetti", 34},
    {"LargeConfetti", 35},          {"ZigZag", 36},
    {"Wave", 37},                   {"DiagonalBrick", 38},
    {"HorizontalBrick", 39},        {"Weave", 40},
    {"Plaid", 41},                  {"Divot", 42},
    {"DottedGrid", 43},             {"DottedDiamond", 44},
    {"Shingle", 45},                {"Trellis", 46},
    {"Sphere", 47},                 {"SmallGrid", 48},
    {"SmallCheckerBoard", 49},      {"LargeCheckerBoard", 50},
    {"OutlinedDiamond", 51},        {"SolidDiamond", 52},
};
// 52 styles (0 to 52 without 15) plus the two short forms.
static_assert(std::size(kHatchNames) == 54);

// The value found here is cast straight to GdipWrap by the texture brush factory.
constexpr Named kWrapNames[] = {
    {"tile", 0}, {"tileFlipX", 1}, {"tileFlipY", 2}, {"tileFlipXY", 3}, {"clamp", 4}};

// The value of a text argument in the table; 0 for any other text or value.
template <std::size_t N>
int namedArg(const YUB_CallRecord* r, int index, const Named (&table)[N]) noexcept {
  std::string text;
  // An argument that is not text, or text found nowhere in the table, gives 0: the Horizontal
  // hatch, or the tile wrap. Matching ignores case, so "diagonalcross" gives 5.
  if (!r->argv[index]->deref()->isString() || !textArg(r, index, text)) return 0;
  for (const Named& n : table)
    if (strcasecmp(text.c_str(), n.name) == 0) return n.value;
  return 0;
}

// Stores a new object into the result and registers it; false when memory ran out.
bool give(YUB_CallRecord* r, YUB_IEntry* made) noexcept {
  // A null object means the factory answers 0 and the result is left untouched.
  if (made == nullptr) return false;
  handOut(made, *r->result);
  return true;
}

// A colour argument of pens and solid and hatch brushes: an int or a text becomes a colour
// object through "GDI::newColor" first; anything else must hold a colour object.
bool colourArg(const YUB_CallRecord* r, int index, uint32_t& argb) noexcept {
  // Ints and texts take the same path as a script call of "GDI::newColor": a one-argument record
  // that reuses this argument. The temporary colour is read, then cleared from the local value.
  YUB_IX* held = r->argv[index]->deref();
  if (held->isInt() || held->isString()) {
    YUB_X made;
    YUB_CallRecord record{};
    record.name = "GDI::newColor";
    record.result = &made;
    record.argc = 1;
    record.argv[0] = r->argv[index];
    newColor(nullptr, &record);
    GDIP_Color* colour = GDIP_Color::fromObject(made.getObject());
    if (colour != nullptr) argb = colour->argb;
    made.clear();
    return colour != nullptr;
  }
  GDIP_Color* colour = GDIP_Color::fromObject(objectArg(r, index));
  if (colour == nullptr) return false;
  argb = colour->argb;
  return true;
}

// Only colour objects: the gradient factories take no ints or texts.
bool colourObjectArg(const YUB_CallRecord* r, int index, uint32_t& argb) noexcept {
  // Ints and texts fail here, since objectArg gives no colour object for them.
  GDIP_Color* colour = GDIP_Color::fromObject(objectArg(r, index));
  if (colour == nullptr) return false;
  argb = colour->argb;
  return true;
}

}  // namespace

uint8_t newColor(YUB_IEntry*, YUB_CallRecord* r) noexcept {
  // The order is alpha, red, green, blue; alpha starts at 255, so forms without alpha make an
  // opaque colour.
  int32_t v[4] = {255, 0, 0, 0};
  if (argsAre(r, 1)) {
    uint32_t colorRef = 0;  // black when the value does not convert
    objmodel::sendUtil_toRGB(r->argv[0], colorRef);
    // The single value has red in its low byte: 0x332211 gives red 0x11, green 0x22, blue 0x33.
    v[1] = colorRef & 0xFF, v[2] = (colorRef >> 8) & 0xFF, v[3] = (colorRef >> 16) & 0xFF;
  } else if (argsAre(r, 3) || argsAre(r, 4)) {
    // Three arguments start at index 1 and fill red, green and blue, leaving alpha at 255; four
    // fill all of them. An argument that is not an int becomes 0.
    const int first = r->argc == 3 ? 1 : 0;
    for (int i = 0; i < r->argc; ++i) {
      int32_t value = 0;
      v[first + i] = intArg(r, i, value) ? value : 0;
    }
  } else {
    return 0;
  }
  // With no result slot the call only checks its arguments and makes no object.
  if (r->result == nullptr) return 1;
  // The uint8_t casts keep only the low byte, so 300 becomes 44.
  return give(r, new (std::nothrow) GDIP_Color(uint8_t(v[0]), uint8_t(v[1]), uint8_t(v[2]),
                                               uint8_t(v[3])));
}

uint8_t newGraphics(YUB_IEntry*, YUB_CallRecord* r) noexcept {
  if (!argsAre(r, 1)) return 0;
  int32_t handle = 0;
  // A handle that does not read as an int becomes 0; the graphics object records it either way.
  if (!intArg(r, 0, handle)) handle = 0;
  if (r->result == nullptr) return 1;
  return give(r, new (std::nothrow) GDIP_Graphics(handle));
}

uint8_t newMemGraphics(YUB_IEntry*, YUB_CallRecord* r) noexcept {
  int32_t width = 0, height = 0;
  if (!argsAre(r, 2) || !intArg(r, 0, width) || !intArg(r, 1, height) || width <= 0 ||
      height <= 0)
    return 0;
  if (r->result == nullptr) return 1;
  // newOnBitmap still returns an object when the bitmap cannot be made; that object just has no
  // surface.
  return give(r, GDIP_Graphics::newOnBitmap(width, height));
}

uint8_t newPen(YUB_IEntry*, YUB_CallRecord* r) noexcept {
  uint32_t argb = 0;
  double width = 1.0;
  if (!argsWithin(r, 1, 2) || !colourArg(r, 0, argb)) return 0;
  // The width defaults to 1.0 when only the colour is given.
  if (r->argc == 2 && !realArg(r, 1, width)) return 0;
  if (r->result == nullptr) return 1;
  return give(r, new (std::nothrow) GDIP_Pen(argb, width));
}

uint8_t newImage(YUB_IEntry*, YUB_CallRecord* r) noexcept {
  if (!argsWithin(r, 0, 1)) return 0;
  std::string path;
  // The one argument must really be text; a value that would convert to text is refused.
  if (r->argc == 1 && (!r->argv[0]->deref()->isString() || !textArg(r, 0, path))) return 0;
  if (r->result == nullptr) return 1;
  // With no path, the image is made with nullptr instead of a path.
  if (r->argc == 0) return give(r, new (std::nothrow) GDIP_Image(nullptr));
  try {
    // The page path rules write every separator as "/", character by character, so a
    // double-byte character whose second byte is the code of "\" stays intact.
    std::string resolved;
    objmodel::resolvePagePath(path.c_str(), resolved);
    return give(r, new (std::nothrow) GDIP_Image(&resolved));
  } catch (...) {
    return 0;
  }
}

uint8_t newSolidBrush(YUB_IEntry*, YUB_CallRecord* r) noexcept {
  uint32_t argb = 0;
  if (!argsAre(r, 1) || !colourArg(r, 0, argb)) return 0;
  if (r->result == nullptr) return 1;
  return give(r, new (std::nothrow) GDIP_Brush(argb));
}

uint8_t newHatchBrush(YUB_IEntry*, YUB_CallRecord* r) noexcept {
  uint32_t fore = 0, back = 0;
  if (!argsAre(r, 3) || !colourArg(r, 1, fore) || !colourArg(r, 2, back)) return 0;
  // The colours are checked before the style, and an unknown style gives 0, never a failure.
  const int style = namedArg(r, 0, kHatchNames);
  if (r->result == nullptr) return 1;
  return give(r, GDIP_Brush::newHatch(style, fore, back));
}

uint8_t newFont(YUB_IEntry*, YUB_CallRecord* r) noexcept {
  std::string family;
  int32_t size = 0;
  // Arguments 2 to 5 are bold, italic, underline and strike-out in that order; absent ones stay
  // false.
  if (!argsWithin(r, 2, 6) || !textArg(r, 0, family) || !intArg(r, 1, size)) return 0;
  bool flags[4] = {false, false, false, false};
  for (int i = 2; i < r->argc; ++i) {
    int32_t flag = 0;
    if (!intArg(r, i, flag)) return 0;
    flags[i - 2] = flag != 0;
  }
  if (r->result == nullptr) return 1;
  return give(r, new (std::nothrow)
                     GDIP_Font(family, size, flags[0], flags[1], flags[2], flags[3]));
}

uint8_t newTextureBrush(YUB_IEntry*, YUB_CallRecord* r) noexcept {
  if (!argsWithin(r, 1, 2)) return 0;
  GDIP_Image* image = GDIP_Image::fromEntry(objectArg(r, 0));
  if (image == nullptr) return 0;
  // With no second argument the wrap is 0, which is tile.
  const int wrap = r->argc == 2 ? namedArg(r, 1, kWrapNames) : 0;
  if (r->result == nullptr) return 1;
  return give(r, GDIP_Brush::newTexture(*image, static_cast<GdipWrap>(wrap)));
}

uint8_t newLinearGradientBrush(YUB_IEntry*, YUB_CallRecord* r) noexcept {
  uint32_t c1 = 0, c2 = 0;
  // Four arguments mean two points and two colours; any other count must be the five-argument
  // rectangle form.
  if (argsAre(r, 4)) {
    GDIP_Point* p1 = GDIP_Point::fromEntry(objectArg(r, 0));
    GDIP_Point* p2 = GDIP_Point::fromEntry(objectArg(r, 1));
    if (p1 == nullptr || p2 == nullptr || !colourObjectArg(r, 2, c1) ||
        !colourObjectArg(r, 3, c2))
      return 0;
    if (r->result == nullptr) return 1;
    return give(r, GDIP_Brush::newLinearGradient(p1->toPointF(), p2->toPointF(), c1, c2));
  }
  double angle = 0;
  int32_t scalable = 0;
  if (!argsAre(r, 5)) return 0;
  GDIP_Rect* rect = GDIP_Rect::fromEntry(objectArg(r, 0));
  if (rect == nullptr || !colourObjectArg(r, 1, c1) || !colourObjectArg(r, 2, c2) ||
      !realArg(r, 3, angle) || !intArg(r, 4, scalable))
    return 0;
  if (r->result == nullptr) return 1;
  return give(r, GDIP_Brush::newLinearGradientRect(rect->toRectF(), c1, c2,
                                                   static_cast<float>(angle), scalable != 0));
}

uint8_t newMatrix(YUB_IEntry*, YUB_CallRecord* r) noexcept {
  double m[6];
  // m is read only on the six-argument path, where every element has been read from an argument
  // first.
  if (argsAre(r, 6)) {
    for (int i = 0; i < 6; ++i)
      if (!realArg(r, i, m[i])) return 0;
  } else if (!argsAre(r, 0)) {
    return 0;
  }
  if (r->result == nullptr) return 1;
  return give(r, r->argc == 0 ? new (std::nothrow) GDIP_Matrix()
                              : GDIP_Matrix::newElements(m[0], m[1], m[2], m[3], m[4], m[5]));
}

uint8_t newPoint(YUB_IEntry*, YUB_CallRecord* r) noexcept {
  double x = 0, y = 0;
  // With no arguments the point is (0, 0).
  if (argsAre(r, 2)) {
    if (!realArg(r, 0, x) || !realArg(r, 1, y)) return 0;
  } else if (!argsAre(r, 0)) {
    return 0;
  }
  if (r->result == nullptr) return 1;
  return give(r, new (std::nothrow) GDIP_Point(x, y));
}

}  // namespace graphics
