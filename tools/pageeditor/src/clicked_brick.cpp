// Giving a brick a click of a brick tool made without a size the tool's usual size.
#include "pageeditor/clicked_brick.h"

#include <algorithm>
#include <optional>
#include <string>
#include <utility>

#include "objmodel/named_call.h"
#include "objmodel/proxies.h"
#include "pageeditor/design_text.h"

namespace pageeditor {
namespace {

// The property object of the brick named `name` in the window's page; none without one.
YUB_X brickNamed(YUB_X& window, const std::string& name) {
  YUB_X context, page, list, size;
  YUB_X key("$$I");
  int32_t count = 0;
  if (objmodel::sendCall(Wrapper_YUB(window).getTarget(), "getContext", &context) != 1 ||
      objmodel::sendCall(context.getObject(), "get", &page, {&key}) != 1 ||
      objmodel::sendCall(page.getObject(), "enumSBs", &list) != 1 ||
      objmodel::sendCall(list.getObject(), "getSize", &size) != 1 || !size.getInt(count))
    return {};
  for (int32_t i = 1; i < count; ++i) {
    YUB_X index(i), brick, named;
    if (objmodel::sendCall(list.getObject(), "get", &brick, {&index}) != 1) continue;
    std::string text;
    if (objmodel::sendCall(brick.getObject(), "getName", &named) == 1 && named.isString() &&
        named.getString(text) && text == name)
      return brick;
  }
  return {};
}

// The value of a section's line for `key` ("(width)"), without its line end; none without one.
std::optional<std::string> lineValue(const DesignSection& section, const std::string& key) {
  for (const DesignLine& line : section.lines) {
    if (line.key != key) continue;
    const std::size_t tab = line.text.find('\t');
    std::string value = tab == std::string::npos ? std::string() : line.text.substr(tab + 1);
    while (!value.empty() && (value.back() == '\n' || value.back() == '\r')) value.pop_back();
    return value;
  }
  return std::nullopt;
}

// The size a brick tool gives a brick placed with a click (no drag), by the brick's type: a
// control as large as its text needs, a shape large enough to see and grab.
struct UsualSize {
  const char* type;
  int32_t width, height;
};
constexpr UsualSize kUsualSizes[] = {
    {"brick_Button", 80, 24},        {"brick_Static", 80, 20},
    {"brick_Edit", 120, 24},         {"brick_ComboBox", 120, 24},
    {"brick_ScrollBar", 120, 16},    {"brick_SliderControl", 120, 24},
    {"brick_ProgressControl", 120, 16}, {"brick_text", 100, 24},
};
constexpr UsualSize kUsualSize{"", 100, 60};

const UsualSize& usualSizeOf(const std::string& type) {
  for (const UsualSize& size : kUsualSizes)
    if (type == size.type) return size;
  return kUsualSize;
}

// Drawn kinds paint from the brick's box; the others hold a window that a layout moves.
bool isDrawnKind(const std::string& type) {
  for (const char* drawn : {"brick", "brick_rect", "brick_text", "brick_combination",
                            "brick_table"})
    if (type == drawn) return true;
  return false;
}

}  // namespace

std::optional<std::string> sizeClickedBricks(YUB_X& window, const std::string& codeBefore) {
  YUB_X code;
  std::string now;
  if (objmodel::sendCall(Wrapper_YUB(window).getTarget(), "getDesignCode", &code) != 1 ||
      !code.isString() || !code.getString(now) || now == codeBefore)
    return std::nullopt;
  const DesignText before = parseDesignText(codeBefore), after = parseDesignText(now);
  std::optional<std::string> status;
  for (const DesignSection& section : after.sections) {
    if (!section.head.starts_with("%\t") ||
        std::any_of(before.sections.begin(), before.sections.end(),
                    [&](const DesignSection& s) { return s.head == section.head; }))
      continue;
    // A brick this press made, of no size: the click did not drag out its box.
    if (lineValue(section, "(width)") != "0" || lineValue(section, "(height)") != "0") continue;
    YUB_X brick = brickNamed(window, section.head.substr(2));
    if (brick.getObject() == nullptr) continue;
    const std::string type = lineValue(section, "[type]").value_or("");
    const UsualSize& usual = usualSizeOf(type);
    YUB_X xValue, yValue;
    int32_t x = 0, y = 0;
    if (objmodel::sendCall(brick.getObject(), "getX", &xValue) != 1 || !xValue.getInt(x) ||
        objmodel::sendCall(brick.getObject(), "getY", &yValue) != 1 || !yValue.getInt(y))
      continue;
    // The object's values too, so that the page's next layout keeps the size.
    for (const auto& [key, value] : {std::pair{"width", usual.width}, {"height", usual.height}}) {
      YUB_X name(key), number(value);
      objmodel::sendCall(brick.getObject(), "set", nullptr, {&name, &number});
    }
    YUB_X left(x), top(y), width(usual.width), height(usual.height), none(0);
    objmodel::sendCall(brick.getObject(), "onSize", nullptr, {&left, &top, &width, &height});
    // A control's window follows its brick at a layout: the page's bricks are laid out again
    // (each from its object, which drags write back).
    if (!isDrawnKind(type)) {
      YUB_X context, page;
      YUB_X root("$$I");
      if (objmodel::sendCall(Wrapper_YUB(window).getTarget(), "getContext", &context) == 1 &&
          objmodel::sendCall(context.getObject(), "get", &page, {&root}) == 1)
        objmodel::sendCall(page.getObject(), "move", nullptr, {&none, &none});
    }
    // As the window's status line words a brick's box.
    const std::string name = section.head.substr(2);
    status = name + "{ x:" + std::to_string(x) + ", y:" + std::to_string(y) + ", width:" +
             std::to_string(usual.width) + ", height:" + std::to_string(usual.height) +
             ",  right:" + std::to_string(x + usual.width) +
             ", bottom:" + std::to_string(y + usual.height) + " }";
  }
  return status;
}

}  // namespace pageeditor
