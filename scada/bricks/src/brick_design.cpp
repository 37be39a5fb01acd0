// A brick's design section (LDL) and the geometry texts it writes.
#include <cctype>
#include <cstdlib>
#include <string_view>

#include "objmodel/named_call.h"
#include "scada/bricks/brick.h"
#include "platform/numtext.h"
#include "scada/bricks/records/background.h"
#include "scada/bricks/records/border.h"
#include "scada/bricks/records/ldl_lines.h"

namespace {

const char* const kGeometryKeys[4] = {"x", "y", "width", "height"};

void appendLine(std::string& out, std::string_view key, std::string_view value) {
  out += scadaLDL::line(key, value);
}

std::string intText(int32_t value) { return platform::formatInt(value); }

// The members the writer itself writes, or leaves out on purpose, for any kind of brick:
// the values the bricks hold and write from what they hold.
constexpr std::string_view kWrittenMembers[] = {
    "type", "cloneFromFile", "x", "y", "width", "height", "margin", "padding", "border", "bgn",
    "bgnColor", "archor", "tip", "lockX", "lockY", "lockWidth", "lockHeight", "canHitTest",
    "visible", "sons", "text", "menuText", "color", "shadow", "font", "alignX", "alignY",
    "pen", "lineType", "x2", "y2", "x3", "y3", "x4", "y4", "startArrow", "endArrow",
    "rowSize", "colSize", "rowHeight", "colWidth", "colorBorder", "colorHLines",
    "colorVLines", "url", "style", "staticType", "checkListBox", "dataBinding",
    "scadaFileName"};

// The kinds that write their items ("texts") themselves; on any other brick they are the
// author's member.
bool writesOwnTexts(int32_t type) {
  return type == kBrickTabCtrl || type == kBrickListBox || type == kBrickComboBox;
}

// A window style flag ("ES_MULTILINE", "WS_EX_CLIENTEDGE"): written from the control's style.
bool isStyleFlag(std::string_view key) {
  const std::size_t bar = key.find('_');
  if (bar == 0 || bar == std::string_view::npos || bar + 1 == key.size()) return false;
  for (char c : key)
    if (!(std::isupper(static_cast<unsigned char>(c)) || std::isdigit(static_cast<unsigned char>(c)) ||
          c == '_'))
      return false;
  return true;
}

bool isWrittenMember(std::string_view key, int32_t type) {
  if (key == "texts") return writesOwnTexts(type);
  for (std::string_view written : kWrittenMembers)
    if (key == written) return true;
  return isStyleFlag(key);
}

// A text the reader would take for a number in the value form ("12", "-3", "1.5000").
bool readsAsNumber(std::string_view text) {
  if (text.starts_with('-')) text.remove_prefix(1);
  if (text.empty()) return false;
  bool digit = false, point = false;
  for (char c : text) {
    if (c == '.' && !point) {
      point = true;
    } else if (c >= '0' && c <= '9') {
      digit = true;
    } else {
      return false;
    }
  }
  return digit;
}

// A sub-object of an author's member nests this deep at most (a script may link objects in
// a ring).
constexpr int kMaxMemberDepth = 8;

// The lines of the author's own members of `object` (event scripts such as "onClick", values
// the page's scripts read, "bindingData", lists such as a list box's "cmds"): every named
// member the writer does not write, ints and reals in the value form, texts in the value form
// unless they would read back as numbers, sub-objects as dotted keys, the nameless elements of
// a sub-object as indexed keys ("cmds[0]"). A save keeps them, so a page does not lose its
// behaviour by being saved in the editor. `owner` is the key of `object` ("" for the brick's
// own object).
void appendAuthorMembers(YUB_IEntry* object, const std::string& owner, int depth, int32_t type,
                         std::string& out) {
  YUB_X size;
  int32_t count = 0;
  if (object == nullptr || depth > kMaxMemberDepth ||
      objmodel::sendCall(object, "getSize", &size) != 1 || !size.getInt(count))
    return;
  for (int32_t i = 0; i < count; ++i) {
    YUB_X index(i), value, name;
    if (objmodel::sendCall(object, "get", &value, {&index, &name}) != 1) continue;
    std::string key;
    if (name.isString()) name.getString(key);
    if (!key.empty()) {
      if (key.find_first_of(".[]()\t\r\n") != std::string::npos) continue;
      if (owner.empty() && isWrittenMember(key, type)) continue;
      if (!owner.empty()) key = owner + "." + key;
    } else {
      // An element: only below a member, and one index to a step ("a[1][2]" reads as
      // element 2 of a member named "a[1]").
      if (owner.empty() || owner.ends_with(']')) continue;
      key = owner + "[" + platform::formatInt(i) + "]";
    }
    YUB_IX* held = value.deref();
    if (held == nullptr) continue;
    int32_t whole = 0;
    double real = 0;
    if (held->isInt() && held->getInt(whole)) {
      out += scadaLDL::intLine(key, whole);
    } else if (held->isReal() && held->getReal(real)) {
      std::string line;
      scadaLDL::writeReal(line, real, key);
      out += line;
    } else if (held->isString()) {
      std::string text;
      held->getString(text);
      out += readsAsNumber(text) ? scadaLDL::textLine(key, text) : scadaLDL::line(key, text);
    } else if (held->isObject()) {
      appendAuthorMembers(held->getObject(), key, depth + 1, type, out);
    }
  }
}

// An author's geometry expression that mixes terms ("100%-40", "50% 10"): it means what it
// says at any size of the parent, which neither the pixel nor the percentage form of the
// present layout can carry.
bool isMixedExpression(const YUB_X& stored) {
  const char* text = stored.isString() ? stored.getCStr() : nullptr;
  if (text == nullptr) return false;
  const std::string_view value(text);
  const std::size_t start = value.find_first_not_of(' ');
  return start != std::string_view::npos &&
         value.find_first_of("+- ", start + 1) != std::string_view::npos &&
         value.find_last_not_of(' ') > value.find_first_of("+- ", start + 1);
}

}  // namespace

std::string ScadaBrick::geometryText(int which) {
  if (parent == nullptr || which < 0 || which > 3) return {};
  const uint8_t locks[4] = {lockX, lockY, lockWidth, lockHeight};
  YUB_X stored;
  const bool present = getProp(stored, kGeometryKeys[which]);
  if (locks[which] != 0) {
    // The author's expression stays as written; an integer keeps its digits.
    if (present && stored.isString()) return stored.getCStr() ? stored.getCStr() : "";
    if (present && stored.isInt()) return intText(evalLayoutValue(stored, 0));
    return {};
  }
  const bool percent = present && stored.isString() && stored.getCStr() != nullptr &&
                       std::string_view(stored.getCStr()).find('%') != std::string_view::npos;
  if (percent) return switchModeText(which, "");
  return switchModeText(which, "%");
}

std::string ScadaBrick::switchModeText(int which, const std::string& shown) {
  if (parent == nullptr || which < 0 || which > 3) return {};
  gui::Rect inner, c;
  parent->contentRect(inner, c);
  const bool horizontal = which == 0 || which == 2;
  const int64_t origin = horizontal ? c.left : c.top;
  const int64_t extent = horizontal ? int64_t(c.right) - c.left : int64_t(c.bottom) - c.top;
  if (shown.find('%') != std::string::npos) {
    switch (which) {
      case 0: return intText(static_cast<int32_t>(x - origin));
      case 1: return intText(static_cast<int32_t>(y - origin));
      case 2: return intText(width);
      default: return intText(height);
    }
  }
  if (extent == 0) return {};
  double percent = 0;
  switch (which) {
    case 0: percent = double(x - origin) / double(extent) * 100.0; break;
    case 1: percent = double(y - origin) / double(extent) * 100.0; break;
    case 2: percent = std::abs(double(width) / double(extent)) * 100.0; break;
    default: percent = std::abs(double(height) / double(extent)) * 100.0; break;
  }
  return scadaLDL::realText(percent) + "%";
}

std::string ScadaBrick::designGeometryText(int which) {
  const uint8_t changed[4] = {changedX, changedY, changedWidth, changedHeight};
  YUB_X stored;
  if (which < 0 || which > 3 || changed[which] != 0 || parent == nullptr ||
      !getProp(stored, kGeometryKeys[which]))
    return geometryText(which);
  if (isMixedExpression(stored)) return stored.getCStr();
  // A parent with no extent on this axis (a page window never laid out, as one a console
  // script loads, or a group without a size) gives neither pixels nor percentages to measure
  // against: the author's value stands as written.
  gui::Rect inner, c;
  parent->contentRect(inner, c);
  const bool horizontal = which == 0 || which == 2;
  if ((horizontal ? int64_t(c.right) - c.left : int64_t(c.bottom) - c.top) == 0) {
    if (stored.isString() && stored.getCStr() != nullptr) return stored.getCStr();
    int32_t whole = 0;
    if (stored.isInt() && stored.getInt(whole)) return intText(whole);
  }
  return geometryText(which);
}

bool ScadaBrick::writeDesignCode(const std::string& sectionName, std::string& out) {
  out = "\r\n%\t" + sectionName + "\r\n";
  std::string typeName, line;
  typeNameOf(getType(), typeName);
  scadaLDL::writeTextLine(typeName, line, "type");
  out.append(line);
  if (std::string templ = propText("cloneFromFile"); !templ.empty())
    appendLine(out, "cloneFromFile", templ);
  if (parent != nullptr)
    for (int which = 0; which < 4; ++which)
      appendLine(out, kGeometryKeys[which], designGeometryText(which));
  if (margin != nullptr) out += scadaEdges::write("margin", *margin);
  if (border != nullptr) out += scadaBorder::write(*border);
  if (bgn != nullptr) out += bgn->write();
  if (padding != nullptr) out += scadaEdges::write("padding", *padding);
  if (std::string archor = propText("archor"); !archor.empty()) appendLine(out, "archor", archor);
  if (std::string tip = propText("tip"); !tip.empty()) appendLine(out, "tip", tip);
  const struct {
    const char* key;
    uint8_t set;
  } locks[] = {{"lockX", lockX}, {"lockY", lockY}, {"lockWidth", lockWidth},
               {"lockHeight", lockHeight}};
  for (const auto& lock : locks)
    if (lock.set != 0) appendLine(out, lock.key, "1");
  if (canHitTest == 0) appendLine(out, "canHitTest", "0");
  // A brick the page hides from the start stays hidden (any other brick shows).
  if (visible == 0) appendLine(out, "visible", "0");
  appendAuthorMembers(properties.getObject(), "", 0, getType(), out);
  if (getType() == kBrickCombination) out.append("\r\n%\t" + sectionName + ".sons\r\n");
  std::string own;
  if (writeOwnDesignCode(own)) out.append(own);
  out.append("\r\n");
  return true;
}
