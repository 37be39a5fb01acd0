// The colour services: colour values from numbers and texts, their text form, their
// components, brightness and gradients. The computations are in colours.cpp.
#include <cstdint>
#include <string>

#include "util/colours/colours.h"
#include "util/family.h"
#include "util/handler.h"

namespace util {
namespace {

using namespace colour;

// A colour argument: an int taken unchanged, or a text read by the colour-text rule (an
// unreadable text is black). Other kinds are refused.
bool readColour(const YUB_IX* value, uint32_t& out) noexcept {
  if (value->isInt()) {
    int32_t i = 0;
    if (!value->getInt(i)) return false;
    out = static_cast<uint32_t>(i);
    return true;
  }
  if (!value->isString()) return false;
  try {
    std::string text;
    if (!value->getString(text)) return false;
    out = parseColor(text);
    return true;
  } catch (...) {
    return false;
  }
}

uint8_t answerColour(YUB_CallRecord* r, uint32_t colour) noexcept {
  return answerInt(r, static_cast<int32_t>(colour));
}

// (red, green, blue) as three ints, each taken modulo 256; or one colour argument.
uint8_t toRGB(YUB_IEntry*, YUB_CallRecord* r) noexcept {
  if ((r->argc != 1 && r->argc != 3) || !objmodel::argsPresent(r)) return 0;
  if (noResultWanted(r)) return 1;
  uint32_t colour = 0;
  if (r->argc == 1) {
    if (!readColour(r->argv[0], colour)) return 0;
    return answerColour(r, colour);
  }
  int32_t c[3];
  for (int k = 0; k < 3; ++k)
    if (!intArg(r->argv[k], c[k])) return 0;
  return answerColour(r, packRGB(static_cast<uint32_t>(c[0]), static_cast<uint32_t>(c[1]),
                                 static_cast<uint32_t>(c[2])));
}

using ColourFn = uint32_t (*)(uint32_t);

// One colour argument in, an int out.
template <ColourFn Transform>
uint8_t oneColour(YUB_IEntry*, YUB_CallRecord* r) noexcept {
  if (!argsAre(r, 1)) return 0;
  if (noResultWanted(r)) return 1;
  uint32_t colour = 0;
  if (!readColour(r->argv[0], colour)) return 0;
  return answerColour(r, Transform(colour));
}

uint32_t brightest(uint32_t c) { return brightestColor(c); }
uint32_t red(uint32_t c) { return redOf(c); }
uint32_t green(uint32_t c) { return greenOf(c); }
uint32_t blue(uint32_t c) { return blueOf(c); }

// One int (a real or a text is refused) to its colour text.
uint8_t toColorString(YUB_IEntry*, YUB_CallRecord* r) noexcept {
  if (!argsAre(r, 1)) return 0;
  if (noResultWanted(r)) return 1;
  int32_t value = 0;
  if (!intArg(r->argv[0], value)) return 0;
  return guarded([&]() -> uint8_t {
    return answerText(r, colorToText(static_cast<uint32_t>(value)));
  });
}

// (colour, factor): the factor is read as a real (an int as is, a text as a decimal
// number); none, objects and other kinds are refused.
uint8_t ajustBright(YUB_IEntry*, YUB_CallRecord* r) noexcept {
  if (!argsAre(r, 2)) return 0;
  if (noResultWanted(r)) return 1;
  uint32_t colour = 0;
  double factor = 0.0;
  if (!readColour(r->argv[0], colour) || !r->argv[1]->getReal(factor)) return 0;
  return answerColour(r, scaleColor(colour, factor));
}

// (from, to): the gradient appended as ints to the result's list ("Util::assureObject": a
// list already there keeps its elements).
uint8_t getColors(YUB_IEntry*, YUB_CallRecord* r) noexcept {
  if (!argsAre(r, 2)) return 0;
  if (noResultWanted(r)) return 1;
  uint32_t from = 0, to = 0;
  if (!readColour(r->argv[0], from) || !readColour(r->argv[1], to)) return 0;
  if (callService("Util::assureObject", nullptr, {r->result}) == 0) return 0;
  YUB_IEntry* list = r->result->getObject();
  if (list == nullptr) return 0;
  return guarded([&]() -> uint8_t {
    for (uint32_t colour : makeColorGradient(from, to)) {
      YUB_X value(static_cast<int32_t>(colour));
      objmodel::sendCall(list, "add", nullptr, {&value});
    }
    return 1;
  });
}

constexpr Row kRows[] = {
    {"Util::RGB", &toRGB},
    {"Util::toRGB", &toRGB},
    {"Util::toColorString", &toColorString},
    {"Util::ajustBright", &ajustBright},
    {"Util::brightest", &oneColour<brightest>},
    {"Util::getColors", &getColors},
    {"Util::getR", &oneColour<red>},
    {"Util::getG", &oneColour<green>},
    {"Util::getB", &oneColour<blue>},
};

}  // namespace

std::span<const Row> colourRows() { return kRows; }

}  // namespace util
