// A brick's design section (LDL) and the geometry texts it writes.
#include <cstdlib>

#include "scada/bricks/brick.h"
#include "platform/numtext.h"
#include "scada/records/background.h"
#include "scada/records/border.h"
#include "scada/records/ldl_lines.h"

namespace {

const char* const kGeometryKeys[4] = {"x", "y", "width", "height"};

void appendLine(std::string& out, std::string_view key, std::string_view value) {
  out += scadaLDL::line(key, value);
}

std::string intText(int32_t value) { return platform::formatInt(value); }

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
      appendLine(out, kGeometryKeys[which], geometryText(which));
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
  if (getType() == kBrickCombination) out.append("\r\n%\t" + sectionName + ".sons\r\n");
  std::string own;
  if (writeOwnDesignCode(own)) out.append(own);
  out.append("\r\n");
  return true;
}
