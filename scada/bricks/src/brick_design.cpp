// A brick's design section (LDL) and the geometry texts it writes.
#include <strings.h>

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <string_view>
#include <vector>

#include "objmodel/named_call.h"
#include "scada/bricks/brick.h"
#include "platform/numtext.h"
#include "scada/bricks/records/background.h"
#include "scada/bricks/records/border.h"
#include "scada/bricks/records/ldl_lines.h"
#include "scada/bricks/records/arrow.h"
#include "scada/bricks/records/edges.h"
#include "scada/bricks/records/font.h"
#include "scada/bricks/records/pen.h"
#include "scada/bricks/records/shadow.h"
#include "scada/bricks/records/enum_table.h"
#include "scada/bricks/wnd_bricks.h"
#include "scada/bricks/wnd_component.h"

namespace {

const char* const kGeometryKeys[4] = {"x", "y", "width", "height"};

void appendLine(std::string& out, std::string_view key, std::string_view value) {
  out += scadaLDL::line(key, value);
}

std::string intText(int32_t value) { return platform::formatInt(value); }

// The members the writer itself writes, or leaves out on purpose, for every kind of brick.
constexpr std::string_view kCommonMembers[] = {
    "type", "cloneFromFile", "x", "y", "width", "height", "margin", "padding", "border",
    "bgn", "bgnColor", "archor", "tip", "lockX", "lockY", "lockWidth", "lockHeight",
    "canHitTest", "visible", "sons"};

// The members a kind reads and so writes from what it holds (or leaves out on purpose, such
// as a default value). Any other member, on that kind, is the author's own and is kept.
std::vector<std::string_view> kindMembers(int32_t type) {
  switch (type) {
    case kBrickText:
      // "align" is the author's: "alignX" and "alignY", always written, read after it.
      return {"text", "menuText", "color", "shadow", "font", "alignX", "alignY"};
    case kBrickLine: return {"pen", "color", "lineType", "x2", "y2", "startArrow", "endArrow"};
    case kBrickRect: return {"color"};
    case kBrickTable:
      return {"rowSize", "colSize", "rowHeight", "colWidth", "color", "colorBorder",
              "colorHLines", "colorVLines"};
    case kBrickHTML: return {"url"};
    case kBrickButton: return {"text", "style", "font"};
    case kBrickStatic: return {"text", "font", "staticType"};
    case kBrickEdit: return {"text", "font", "initVisible"};
    case kBrickListBox: return {"text", "checkListBox", "font", "dataBinding", "texts"};
    case kBrickComboBox: return {"text", "texts"};
    case kBrickTabCtrl: return {"texts"};
    case kBrickSliderCtrl: return {"style"};
    case kBrickScadaWnd: return {"scadaFileName"};
    case kBrickBezier:
      return {"pen", "color", "x2", "y2", "x3", "y3", "x4", "y4", "startArrow", "endArrow"};
    case kBrickArc:
      return {"pen", "color", "x2", "y2", "x3", "y3", "startArrow", "endArrow"};
    default: return {};
  }
}

// A window style flag ("ES_MULTILINE", "WS_EX_CLIENTEDGE").
bool isStyleFlag(std::string_view key) {
  const std::size_t bar = key.find('_');
  if (bar == 0 || bar == std::string_view::npos || bar + 1 == key.size()) return false;
  for (char c : key)
    if (!(std::isupper(static_cast<unsigned char>(c)) || std::isdigit(static_cast<unsigned char>(c)) ||
          c == '_'))
      return false;
  return true;
}

// A style flag of the brick's own style tables: written from the control's style, which the
// design may have changed. Any other flag is the author's.
bool isOwnStyleFlag(ScadaBrick& brick, std::string_view key) {
  if (!isStyleFlag(key)) return false;
  const auto* wnd = dynamic_cast<const ScadaBrick_BasicWndComponent*>(&brick);
  if (wnd == nullptr) return false;
  for (const scadaStyleTable* table : {wnd->styleTable(), wnd->extStyleTable()})
    if (table != nullptr && table->findByName(key) != nullptr) return true;
  return false;
}

bool isWrittenMember(ScadaBrick& brick, std::string_view key, int32_t type) {
  for (std::string_view written : kCommonMembers)
    if (key == written) return true;
  for (std::string_view written : kindMembers(type))
    if (key == written) return true;
  return isOwnStyleFlag(brick, key);
}

// A sub-object of an author's member nests this deep at most (a script may link objects in
// a ring).
constexpr int kMaxMemberDepth = 8;

// One value of an author's object, flattened: the dotted key and the line that gives it
// back as written.
struct AuthorValue {
  std::string key;
  std::string line;
  std::string text;     // the value as written
  bool isText = false;  // a text (not a number)
};

// The values of `object` under the key `owner` ("" for the brick's own object): named
// members as dotted keys, the nameless elements of a sub-object as indexed keys ("cmds[0]"),
// ints, reals and texts as written. `skip` leaves out top-level members.
template <typename Skip>
void flatten(YUB_IEntry* object, const std::string& owner, int depth, const Skip& skip,
             std::vector<AuthorValue>& out) {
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
      if (owner.empty() && skip(key, value)) continue;
      if (!owner.empty()) key = owner + "." + key;
    } else {
      // An element: only below a member, and one index to a step ("a[1][2]" reads as
      // element 2 of a member named "a[1]").
      if (owner.empty() || owner.ends_with(']')) continue;
      key = owner + "[" + platform::formatInt(i) + "]";
    }
    YUB_IX* held = value.deref();
    if (held == nullptr) continue;
    if (held->isObject()) {
      flatten(held->getObject(), key, depth + 1, skip, out);
    } else if (std::string line = scadaLDL::authorLine(key, *held); !line.empty()) {
      std::string text;
      scadaLDL::writtenText(*held, text);
      out.push_back({key, line, text, held->isString() != 0});
    }
  }
}

// The key of a design line ("(pen.style)\tsolid" gives pen.style), empty for a line that is
// not a member line.
std::string_view keyOfLine(std::string_view line) {
  if (line.size() < 3 || (line[0] != '(' && line[0] != '[')) return {};
  const std::size_t close = line.find(line[0] == '(' ? ")\t" : "]\t");
  return close == std::string_view::npos ? std::string_view() : line.substr(1, close - 1);
}

// The member lines of a design text, whole (a value's continuation lines included).
std::vector<std::string_view> linesOf(std::string_view text) {
  std::vector<std::string_view> lines;
  std::size_t at = 0;
  while (at < text.size()) {
    std::size_t end = at;
    do {
      end = text.find("\r\n", end);
      end = end == std::string_view::npos ? text.size() : end + 2;
    } while (end < text.size() && text[end] == '\t');
    lines.push_back(text.substr(at, end - at));
    at = end;
  }
  return lines;
}

// The lines of `text` whose keys lie under `prefix` ("pen" gives pen.style, pen.width, ...).
std::string linesUnder(std::string_view text, std::string_view prefix) {
  std::string under;
  for (std::string_view line : linesOf(text)) {
    const std::string_view key = keyOfLine(line);
    if (key.size() > prefix.size() && key.starts_with(prefix) && key[prefix.size()] == '.')
      under += line;
  }
  return under;
}

// Gives the line of `key` in `text` the author's number as written (a pen style 3 stays 3,
// not "dashdot"; a font size 5 stays 5, which reads as 8 all the same); false when `text` has
// no line of that key. A text the author wrote (a colour, a name in another case) is left
// in the writer's spelling of the same value, as the property pages write it too.
bool giveAuthorValue(std::string& text, const AuthorValue& author) {
  std::size_t at = 0;
  for (std::string_view old : linesOf(text)) {
    if (keyOfLine(old) == author.key) {
      if (!author.isText) text.replace(at, old.size(), author.line);
      return true;
    }
    at += old.size();
  }
  return false;
}

// A decoration of a brick: a member read into a record and written from it.
struct Decoration {
  std::string_view member;
  // The sub-keys the record's reader takes; any other sub-key is the author's own and
  // changes nothing the brick holds.
  std::vector<std::string_view> readKeys;
};

const std::vector<Decoration>& decorations() {
  static const std::vector<Decoration> all = {
      {"margin", {"size", "sizeX", "sizeY", "left", "right", "top", "bottom"}},
      {"padding", {"size", "sizeX", "sizeY", "left", "right", "top", "bottom"}},
      {"border",
       {"color", "colorAlpha", "color2", "color2Alpha", "color3", "color3Alpha", "type",
        "roundSizeX", "roundSizeY", "edge", "edgeFlags"}},
      {"bgn",
       {"type", "color", "colorAlpha", "color2", "color2Alpha", "fillStyle", "imageFile", "alt",
        "imageFillStyle", "shadow.x", "shadow.y", "shadow.color", "shadow.colorAlpha"}},
      {"pen", {"style", "width", "color"}},
      {"font", {"name", "size", "weight", "italic", "underline", "strikeOut", "autoSizeRate"}},
      {"startArrow", {"type", "length", "width"}},
      {"endArrow", {"type", "length", "width"}},
      {"shadow", {"x", "y", "color", "colorAlpha"}},
  };
  return all;
}

// The lines the decoration's writer gives for a record read from the author's object: equal
// to what the brick wrote when the brick holds what the author wrote.
std::string decorationLines(std::string_view member, const YUB_X& value) {
  if (member == "margin" || member == "padding") {
    scadaEdges edges;
    scadaEdges::read(value, edges);
    return scadaEdges::write(member, edges);
  }
  if (member == "border") {
    scadaBorder border;
    scadaBorder::read(value, border);
    return scadaBorder::write(border);
  }
  if (member == "bgn") {
    scadaBgn bgn;
    bgn.read(value, false);
    return bgn.write();
  }
  if (member == "pen") {
    scadaPen pen;
    scadaPen::read(value, pen);
    return scadaPen::write(pen);
  }
  if (member == "font") {
    scadaFont font;
    font.read(value);
    return font.write();
  }
  if (member == "shadow") {
    scadaShadow shadow;
    scadaShadow::read(value, shadow);
    return scadaShadow::write(shadow, "shadow");
  }
  std::string lines;
  scadaArrow arrow;
  scadaArrow::read(value, arrow);
  scadaArrow::write(lines, member, arrow);
  return lines;
}

// What the author wrote under a decoration the brick has written (into `common` or `own`).
// While the record still holds what the author's object reads as, every key comes back as
// written: the written lines take the author's spelling ("3" stays 3, not "dashdot") and the
// keys the writer leaves out (a margin's "size", an alpha of 255) are added. Once the design
// changed the record, only the keys its reader does not take are added: the others would
// undo the change.
void keepDecoration(const Decoration& decoration, const YUB_X& value, std::string& common,
                    std::string& own, std::vector<AuthorValue>& extra) {
  const std::string member(decoration.member);
  std::vector<AuthorValue> values;
  auto none = [](const std::string&, YUB_X&) { return false; };
  flatten(value.getObject(), member, 1, none, values);
  const bool unchanged =
      decorationLines(member, value) == linesUnder(common, member) + linesUnder(own, member);
  for (const AuthorValue& v : values) {
    const std::string_view sub = std::string_view(v.key).substr(member.size() + 1);
    bool read = false;
    for (std::string_view k : decoration.readKeys) read = read || sub == k;
    if (!unchanged) {
      if (!read) extra.push_back(v);
      continue;
    }
    if (!giveAuthorValue(common, v) && !giveAuthorValue(own, v)) extra.push_back(v);
  }
}

// True when `text` has a member line of `key`.
bool hasLine(std::string_view text, std::string_view key) {
  for (std::string_view line : linesOf(text))
    if (keyOfLine(line) == key) return true;
  return false;
}

// True when `text` has member lines under `key` ("texts[0]", "font.name").
bool hasLinesUnder(std::string_view text, std::string_view key) {
  for (std::string_view line : linesOf(text)) {
    const std::string_view k = keyOfLine(line);
    if (k.size() > key.size() && k.starts_with(key) && (k[key.size()] == '.' || k[key.size()] == '['))
      return true;
  }
  return false;
}

// A plain value of a member the writer leaves out when the brick holds its default: the
// author's value comes back when it reads as that default (a lock of 0, a "menuText" of 0,
// an empty text, a slider "style" other than vertical), so a brick the author wrote out in
// full keeps its lines. Any other value would undo a change the design made.
bool readsAsUnwrittenDefault(std::string_view key, YUB_X& value, int32_t type) {
  YUB_IX* held = value.deref();
  if (held == nullptr || held->isObject()) return false;
  int32_t whole = 0;
  const bool isInt = held->isInt() && held->getInt(whole);
  std::string text;
  const bool isText = held->isString() && (held->getString(text), true);
  if (key == "canHitTest" || key == "visible") return isInt && whole != 0;
  if (key == "lockX" || key == "lockY" || key == "lockWidth" || key == "lockHeight")
    return isInt && whole == 0;
  if (type == kBrickSliderCtrl && key == "style")
    return isText && ::strcasecmp(text.c_str(), "vertical") != 0;
  if (type == kBrickButton && key == "style")
    return isText && ScadaBrick_Button::typeOfWord(text) == ScadaBrick_Button::typeOfWord("");
  for (std::string_view k : {"menuText", "checkListBox", "text", "dataBinding", "staticType",
                             "scadaFileName", "archor", "tip", "cloneFromFile"})
    if (key == k) return (isInt && whole == 0) || (isText && text.empty());
  return false;
}

// The author's short background colour ("bgnColor") in place of the background lines it
// reads as, while the brick's background is still that colour alone.
void keepShortBackground(ScadaBrick& brick, std::string& common) {
  YUB_X value, bgnValue;
  if (!brick.getProp(value, "bgnColor") || value.deref() == nullptr || value.deref()->isObject() ||
      brick.getProp(bgnValue, "bgn"))
    return;
  const std::string line = scadaLDL::authorLine("bgnColor", *value.deref());
  scadaBgn shortForm;
  shortForm.readShortColor(value);
  if (line.empty() || shortForm.write() != linesUnder(common, "bgn")) return;
  std::string kept;
  bool placed = false;
  for (std::string_view old : linesOf(common)) {
    const std::string_view k = keyOfLine(old);
    if (k.starts_with("bgn.")) {
      if (!placed) kept += line;
      placed = true;
    } else {
      kept += old;
    }
  }
  common = kept;
}

// The author's own members of the brick's object (event scripts such as "onClick", values the
// page's scripts read, "bindingData", lists such as a list box's "cmds", keys of a
// decoration its record does not know) and the author's spelling of the decorations'
// values: a save keeps them, so a page does not lose its behaviour or what its author wrote
// by being saved in the editor.
void keepAuthorMembers(ScadaBrick& brick, std::string& common, std::string& own) {
  YUB_IEntry* object = brick.properties.getObject();
  if (object == nullptr) return;
  const int32_t type = brick.getType();
  std::vector<AuthorValue> extra;
  std::vector<AuthorValue> values;
  keepShortBackground(brick, common);
  auto skip = [&](const std::string& key, YUB_X& value) {
    // A member whose lines the brick wrote is the brick's, whatever its kind.
    if (!isWrittenMember(brick, key, type))
      return hasLine(common, key) || hasLine(own, key) || hasLinesUnder(common, key) ||
             hasLinesUnder(own, key);
    // A control's "text" that is not a text (the number 7) shows as the empty text, which
    // the kind writes: the author's number reads back as that same empty text.
    if (key == "text" && value.deref() != nullptr &&
        (value.deref()->isInt() || value.deref()->isReal())) {
      AuthorValue number{key, scadaLDL::authorLine(key, *value.deref()), "", false};
      for (std::string* text : {&common, &own})
        if (const std::size_t at = text->find("(text)\t\r\n");
            at != std::string::npos && (at == 0 || (*text)[at - 1] == '\n')) {
          giveAuthorValue(*text, number);
          break;
        }
    }
    // The short colour gives way to a "bgn" member, which the reader takes whole.
    YUB_X bgnValue;
    if (key == "bgnColor" && brick.getProp(bgnValue, "bgn")) return false;
    if (!hasLine(common, key) && !hasLine(own, key) && readsAsUnwrittenDefault(key, value, type))
      return false;
    // An edit's "initVisible" gives way to its "WS_VISIBLE", written while the edit shows.
    if (type == kBrickEdit && key == "initVisible" && value.deref() != nullptr &&
        !value.deref()->isObject() && hasLine(own, "WS_VISIBLE"))
      return false;
    for (const Decoration& d : decorations()) {
      if (key != d.member) continue;
      if (value.getObject() != nullptr) keepDecoration(d, value, common, own, extra);
    }
    return true;
  };
  flatten(object, "", 0, skip, values);
  std::string members;
  for (const AuthorValue& v : values) members += v.line;
  // The decorations' added keys in the decorations' order and by key, so a page written,
  // read and written again gives the same text.
  auto rank = [](const AuthorValue& v) {
    const std::string_view member = std::string_view(v.key).substr(0, v.key.find('.'));
    const auto& all = decorations();
    for (std::size_t i = 0; i < all.size(); ++i)
      if (all[i].member == member) return i;
    return all.size();
  };
  std::stable_sort(extra.begin(), extra.end(), [&](const AuthorValue& a, const AuthorValue& b) {
    return rank(a) != rank(b) ? rank(a) < rank(b) : a.key < b.key;
  });
  for (const AuthorValue& v : extra) members += v.line;
  common += members;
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
  std::string own;
  const bool hasOwn = writeOwnDesignCode(own);
  if (!hasOwn) own.clear();
  // A group's own text is its children's sections: none of their lines are the group's.
  std::string noLines;
  keepAuthorMembers(*this, out, getType() == kBrickCombination ? noLines : own);
  if (getType() == kBrickCombination) out.append("\r\n%\t" + sectionName + ".sons\r\n");
  out.append(own);
  out.append("\r\n");
  return true;
}
