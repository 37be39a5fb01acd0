// The pen object, its 8 methods and its name tables.
#include "scada/graphics/gdip_pen.h"

#include <strings.h>

#include <cmath>
#include <iterator>
#include <span>
#include <string>

#include "scada/graphics/args.h"
#include "platform/numtext.h"

namespace {

using namespace graphics;

struct Named {
  const char* name;
  int value;
};

constexpr Named kLineCaps[] = {{"flat", 0},          {"square", 1},         {"round", 2},
                               {"triangle", 3},      {"noAnchor", 16},      {"squareAnchor", 17},
                               {"roundAnchor", 18},  {"diamondAnchor", 19}, {"arrowAnchor", 20},
                               {"custom", 255}};
constexpr Named kDashStyles[] = {{"solid", 0},   {"dash", 1},       {"dot", 2},
                                 {"dashDot", 3}, {"dashDotDot", 4}, {"custom", 5}};
constexpr Named kDashCaps[] = {{"flat", 0}, {"round", 2}, {"triangle", 3}};

// The value of the text argument in the table; the first value for any other text or value.
int named(const YUB_CallRecord* r, std::span<const Named> table) noexcept {
  std::string text;
  if (r->argv[0]->deref()->isString() && textArg(r, 0, text))
    for (const Named& n : table)
      if (strcasecmp(text.c_str(), n.name) == 0) return n.value;
  return table[0].value;
}

GdipPenSpec& specOf(YUB_IEntry* self) noexcept { return static_cast<GDIP_Pen*>(self)->spec_; }

uint8_t setAlignment(YUB_IEntry* self, YUB_CallRecord* r) noexcept {
  std::string text;
  if (!argsAre(r, 1) || !r->argv[0]->deref()->isString() || !textArg(r, 0, text)) return 0;
  specOf(self).alignment = strcasecmp(text.c_str(), "inset") == 0 ? 1 : 0;
  return 1;
}

template <int GdipPenSpec::*field, const Named* table, std::size_t size>
uint8_t setNamed(YUB_IEntry* self, YUB_CallRecord* r) noexcept {
  if (!argsAre(r, 1)) return 0;
  specOf(self).*field = named(r, std::span<const Named>(table, size));
  return 1;
}

// (zero to ten lengths in pen widths): an unreadable length counts as 1. A pattern that is
// empty or holds a length that is not a positive finite number is refused by the pen and
// leaves it unchanged; the call still answers 1.
// The longest text of a length that is read: digits, a point and an exponent of any real.
constexpr std::size_t kNumberText = 512;

uint8_t setDashPattern(YUB_IEntry* self, YUB_CallRecord* r) noexcept {
  if (!argsWithin(r, 0, 10)) return 0;
  std::vector<float> lengths;
  for (int i = 0; i < r->argc; ++i) {
    // A text counts as a length only when a number starts it ("x" is unreadable: 1).
    // A number is read from the text's start: a long text is never copied or measured.
    double v = 1.0;
    std::size_t used = 1;
    const YUB_IX* arg = r->argv[i]->deref();
    if (arg->isString()) {
      const char* text = arg->getCStr();
      const std::string_view start(text ? text : "", text ? strnlen(text, kNumberText) : 0);
      v = platform::parseReal(start, &used);
    } else if (!realArg(r, i, v)) {
      used = 0;
    }
    if (used == 0) v = 1.0;
    lengths.push_back(static_cast<float>(v));
  }
  bool usable = !lengths.empty();
  for (float v : lengths) usable = usable && std::isfinite(v) && v > 0;
  if (usable) {
    specOf(self).dashPattern = std::move(lengths);
    specOf(self).dashStyle = 5;
  }
  return 1;
}

constexpr objmodel::NamedHandler kMethods[] = {
    {"setAlignment", setAlignment},
    {"setStartCap", setNamed<&GdipPenSpec::startCap, kLineCaps, std::size(kLineCaps)>},
    {"setEndCap", setNamed<&GdipPenSpec::endCap, kLineCaps, std::size(kLineCaps)>},
    {"setDashStyle", setNamed<&GdipPenSpec::dashStyle, kDashStyles, std::size(kDashStyles)>},
    {"setDashCap", setNamed<&GdipPenSpec::dashCap, kDashCaps, std::size(kDashCaps)>},
    {"setDashPattern", setDashPattern},
};
static_assert(std::size(kMethods) + 2 == 8);

}  // namespace

const graphics::GdipClass& GDIP_Pen::penClass() noexcept {
  static const graphics::GdipClass cls("pen", kMethods);
  return cls;
}

GDIP_Pen::GDIP_Pen(uint32_t argb, double width) noexcept : GDIP_Object(penClass()) {
  spec_.argb = argb;
  spec_.width = static_cast<float>(width);
}

GDIP_Pen* GDIP_Pen::fromEntry(YUB_IEntry* object) noexcept {
  return static_cast<GDIP_Pen*>(GDIP_Object::fromEntry(object, penClass()));
}

QPen GDIP_Pen::qtPen(bool closedShape) const {
  // A pen not wider than 0 draws one pixel, as a hairline does.
  const double width = std::isfinite(spec_.width) && spec_.width > 0 ? spec_.width : 0;
  QPen pen(QColor::fromRgba(spec_.argb), width);
  pen.setCapStyle(qtCap(closedShape));
  pen.setJoinStyle(Qt::MiterJoin);
  const std::vector<double> dashes = dashLengths();
  if (!dashes.empty()) {
    QList<qreal> pattern(dashes.begin(), dashes.end());
    // Qt wants dash and gap pairs: an odd pattern repeats once more to pair up.
    if (pattern.size() % 2 == 1) pattern += pattern;
    pen.setDashPattern(pattern);
  }
  return pen;
}
