// Layout of a brick in its parent's content rectangle, and the layout values ("100%-20",
// "10 20", 50) its "x", "y", "width" and "height" hold.
#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <limits>
#include <string>

#include "scada/bricks/brick.h"
#include "scada/bricks/combination.h"

namespace {

int32_t saturate(int64_t v) {
  if (v > std::numeric_limits<int32_t>::max()) return std::numeric_limits<int32_t>::max();
  if (v < std::numeric_limits<int32_t>::min()) return std::numeric_limits<int32_t>::min();
  return static_cast<int32_t>(v);
}

int32_t extentOf(int32_t a, int32_t b) { return saturate(std::llabs(int64_t(b) - a)); }

bool isDigit(char c) { return c >= '0' && c <= '9'; }

}  // namespace

int32_t ScadaBrick::parseLayoutTerms(const char* text, int32_t extent) {
  if (text == nullptr) return 0;
  int64_t sum = 0;
  int sign = 1;
  // A sum beyond the int range is held there: no page is that large, and it must not wrap.
  constexpr int64_t kLimit = int64_t(1) << 40;
  const char* p = text;
  while (*p != '\0') {
    const char c = *p;
    if (std::isspace(static_cast<unsigned char>(c))) {
      ++p;
    } else if (c == '-' || c == '+') {
      sign = c == '-' ? -1 : 1;
      ++p;
    } else if (isDigit(c)) {
      const char* start = p;
      while (isDigit(*p)) ++p;
      bool hasPoint = false;
      if (*p == '.') {
        hasPoint = true;
        ++p;
        while (isDigit(*p)) ++p;
      }
      if (*p == '%') {
        const double percent = std::strtod(std::string(start, p).c_str(), nullptr);
        const double part = percent * extent / 100.0;
        const int64_t whole = part > double(kLimit) ? kLimit : static_cast<int64_t>(part);
        sum += sign * whole;
        ++p;
      } else if (hasPoint) {
        break;  // a decimal number is only a percentage
      } else {
        int64_t n = 0;
        for (const char* d = start; d < p && n < kLimit; ++d) n = n * 10 + (*d - '0');
        sum += sign * std::min(n, kLimit);
      }
      sum = std::clamp(sum, -kLimit, kLimit);
    } else {
      break;
    }
  }
  return saturate(sum);
}

int32_t ScadaBrick::evalLayoutValue(const YUB_X& value, int32_t extent) {
  if (value.isInt()) {
    int32_t n = 0;
    value.getInt(n);
    return n;
  }
  if (value.isString()) return parseLayoutTerms(value.getCStr(), extent);
  return 0;  // a real or an object is no layout value
}

bool ScadaBrick::layout() {
  if (parent == nullptr) return false;
  gui::Rect inner, c;
  parent->contentRect(inner, c);
  YUB_X value;
  if (getProp(value, "x")) {
    x = saturate(int64_t(evalLayoutValue(value, extentOf(c.left, c.right))) + c.left);
  } else {
    // Flow placement: right after the previous son; the first son starts at page x 0.
    x = 0;
    if (auto* group = dynamic_cast<ScadaBrick_Combination*>(parent)) {
      const auto& sons = group->sons;
      for (std::size_t i = 1; i < sons.size(); ++i) {
        if (sons[i] != this) continue;
        if (sons[i - 1] != nullptr) x = saturate(int64_t(sons[i - 1]->x) + sons[i - 1]->width);
        break;
      }
    }
  }
  if (getProp(value, "y"))
    y = saturate(int64_t(evalLayoutValue(value, extentOf(c.top, c.bottom))) + c.top);
  else
    y = c.top;
  width = getProp(value, "width") ? evalLayoutValue(value, extentOf(c.left, c.right)) : 0;
  height = getProp(value, "height") ? evalLayoutValue(value, extentOf(c.top, c.bottom)) : 0;
  moveChildWindow();
  if (getType() == kBrickCombination) afterMove();
  return true;
}
