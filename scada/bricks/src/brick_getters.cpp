// The design-code getters (the getDC_ names) and the property texts of the brick base: every
// design value of a brick as the text the property editor pages show. One table gives both
// the getter names, in the method table's order, and the property names that share them.
#include <strings.h>

#include <array>
#include <cstring>
#include <string_view>

#include "brick_method_rows.h"
#include "objmodel/named_call.h"
#include "platform/numtext.h"
#include "scada/bricks/records/background.h"
#include "scada/bricks/records/border.h"
#include "scada/bricks/records/ldl_lines.h"
#include "scada/bricks/records/tables.h"

namespace {

using Text = std::string (*)(ScadaBrick&);

std::string intText(int32_t v) { return platform::formatInt(v); }
std::string flagText(uint8_t v) { return v != 0 ? "1" : "0"; }
// An unset colour gives an empty text rather than any default colour's name, so the editor shows
// the field blank.
std::string colorText(const scadaColor& c) {
  return c.isSet() ? scadaLDL::colorText(c.color) : std::string();
}

// Readers of one record: empty without it.
template <class F>
std::string ofBgn(ScadaBrick& b, F f) {
  // Each getter for a record the brick lacks answers an empty text, not zeros, so an absent
  // background record and a zero-valued one stay apart.
  return b.bgn ? f(*b.bgn) : std::string();
}
template <class F>
std::string ofBorder(ScadaBrick& b, F f) {
  return b.border ? f(*b.border) : std::string();
}
template <class F>
std::string ofEdges(const std::unique_ptr<scadaEdges>& e, F f) {
  return e ? f(*e) : std::string();
}

// A code of 0 shows as an empty text instead of the table's name for 0.
std::string nameUnlessZero(const scadaEnumTable& table, int32_t code) {
  return code != 0 ? table.nameOf(code) : std::string();
}

// A row whose text is null is a switch-mode getter, answered by methodSwitchMode. A row with a
// prop name also serves getPropText under that name.
struct GetterRow {
  const char* getter;  // the method name
  const char* prop;    // the property-editor name sharing its text; null when none
  Text text;
};

// In the method table's order.
const GetterRow kGetters[] = {
    {"getDC_BgnType", "bgnType",
     [](ScadaBrick& b) {
       return ofBgn(b, [](scadaBgn& g) { return scadaEnum::bgnTypes().nameOf(g.type); });
     }},
    {"getDC_CloneFromFile", "cloneFromFile",
     [](ScadaBrick& b) { return b.propText("cloneFromFile"); }},
    {"getDC_BgnShadowX", nullptr,
     [](ScadaBrick& b) { return ofBgn(b, [](scadaBgn& g) { return intText(g.shadow.x); }); }},
    {"getDC_BgnShadowY", nullptr,
     [](ScadaBrick& b) { return ofBgn(b, [](scadaBgn& g) { return intText(g.shadow.y); }); }},
    {"getDC_BgnShadowColor", nullptr,
     [](ScadaBrick& b) { return ofBgn(b, [](scadaBgn& g) { return colorText(g.shadow.color); }); }},
    {"getDC_BgnShadowColorAlpha", nullptr,
     [](ScadaBrick& b) {
       // The alpha is written as a number even when the colour itself is unset and its own getter
       // answers empty.
       return ofBgn(b, [](scadaBgn& g) { return intText(g.shadow.color.alpha); });
     }},
    {"getDC_BgnColor", "bgnColor",
     [](ScadaBrick& b) { return ofBgn(b, [](scadaBgn& g) { return colorText(g.color); }); }},
    {"getDC_BgnColorAlpha", nullptr,
     [](ScadaBrick& b) { return ofBgn(b, [](scadaBgn& g) { return intText(g.color.alpha); }); }},
    {"getDC_BgnColor2", "bgnColor2",
     [](ScadaBrick& b) { return ofBgn(b, [](scadaBgn& g) { return colorText(g.color2); }); }},
    {"getDC_BgnColor2Alpha", nullptr,
     [](ScadaBrick& b) { return ofBgn(b, [](scadaBgn& g) { return intText(g.color2.alpha); }); }},
    {"getDC_BgnFillStyle", "bgnFillStyle",
     [](ScadaBrick& b) {
       return ofBgn(b, [](scadaBgn& g) { return scadaEnum::fillStyles().nameOf(g.fillStyle); });
     }},
    {"getDC_BgnImageFile", "bgnImageFile",
     [](ScadaBrick& b) { return ofBgn(b, [](scadaBgn& g) { return g.imageFile; }); }},
    {"getDC_BgnImageFillStyle", nullptr,
     [](ScadaBrick& b) {
       return ofBgn(
           b, [](scadaBgn& g) { return scadaEnum::imageFillStyles().nameOf(g.imageFillStyle); });
     }},
    {"getDC_BgnAlt", "bgnAlt",
     [](ScadaBrick& b) { return ofBgn(b, [](scadaBgn& g) { return g.alt; }); }},
    {"getDC_BorderType", "borderType",
     [](ScadaBrick& b) {
       return ofBorder(b, [](scadaBorder& d) { return scadaEnum::borderShapes().nameOf(d.type); });
     }},
    {"getDC_BorderColor", "borderColor",
     [](ScadaBrick& b) { return ofBorder(b, [](scadaBorder& d) { return colorText(d.color); }); }},
    {"getDC_BorderColorAlpha", nullptr,
     [](ScadaBrick& b) {
       return ofBorder(b, [](scadaBorder& d) { return intText(d.color.alpha); });
     }},
    {"getDC_BorderColor2", "borderColor2",
     [](ScadaBrick& b) { return ofBorder(b, [](scadaBorder& d) { return colorText(d.color2); }); }},
    {"getDC_BorderColor2Alpha", nullptr,
     [](ScadaBrick& b) {
       return ofBorder(b, [](scadaBorder& d) { return intText(d.color2.alpha); });
     }},
    {"getDC_BorderColor3", "borderColor3",
     [](ScadaBrick& b) { return ofBorder(b, [](scadaBorder& d) { return colorText(d.color3); }); }},
    {"getDC_BorderColor3Alpha", nullptr,
     [](ScadaBrick& b) {
       return ofBorder(b, [](scadaBorder& d) { return intText(d.color3.alpha); });
     }},
    {"getDC_BorderEdge", "borderEdge",
     [](ScadaBrick& b) {
       // With d.edge at 0 the edge field reads empty. Any other code is looked up by name in the
       // edge-type table.
       return ofBorder(
           b, [](scadaBorder& d) { return nameUnlessZero(scadaEnum::edgeTypes(), d.edge); });
     }},
    {"getDC_BorderEdgeFlags", "borderEdgeFlags",
     [](ScadaBrick& b) {
       return ofBorder(
           b, [](scadaBorder& d) { return nameUnlessZero(scadaEnum::edgeFlags(), d.edgeFlags); });
     }},
    {"getDC_BorderRoundSizeX", nullptr,
     [](ScadaBrick& b) {
       return ofBorder(b, [](scadaBorder& d) { return intText(d.roundSizeX); });
     }},
    {"getDC_BorderRoundSizeY", nullptr,
     [](ScadaBrick& b) {
       return ofBorder(b, [](scadaBorder& d) { return intText(d.roundSizeY); });
     }},
    {"getDC_MarginTop", "marginTop",
     [](ScadaBrick& b) {
       // Without a margin record all four margin getters answer empty. With one, each answers a
       // side as a decimal int.
       return ofEdges(b.margin, [](const scadaEdges& e) { return intText(e.top); });
     }},
    {"getDC_MarginRight", "marginRight",
     [](ScadaBrick& b) {
       return ofEdges(b.margin, [](const scadaEdges& e) { return intText(e.right); });
     }},
    {"getDC_MarginBottom", "marginBottom",
     [](ScadaBrick& b) {
       return ofEdges(b.margin, [](const scadaEdges& e) { return intText(e.bottom); });
     }},
    {"getDC_MarginLeft", "marginLeft",
     [](ScadaBrick& b) {
       return ofEdges(b.margin, [](const scadaEdges& e) { return intText(e.left); });
     }},
    {"getDC_PaddingTop", "paddingTop",
     [](ScadaBrick& b) {
       return ofEdges(b.padding, [](const scadaEdges& e) { return intText(e.top); });
     }},
    {"getDC_PaddingRight", "paddingRight",
     [](ScadaBrick& b) {
       return ofEdges(b.padding, [](const scadaEdges& e) { return intText(e.right); });
     }},
    {"getDC_PaddingBottom", "paddingBottom",
     [](ScadaBrick& b) {
       return ofEdges(b.padding, [](const scadaEdges& e) { return intText(e.bottom); });
     }},
    {"getDC_PaddingLeft", "paddingLeft",
     [](ScadaBrick& b) {
       return ofEdges(b.padding, [](const scadaEdges& e) { return intText(e.left); });
     }},
    {"getDC_LockX", "lockX", [](ScadaBrick& b) { return flagText(b.lockX); }},
    {"getDC_LockY", "lockY", [](ScadaBrick& b) { return flagText(b.lockY); }},
    {"getDC_LockWidth", "lockWidth", [](ScadaBrick& b) { return flagText(b.lockWidth); }},
    {"getDC_LockHeight", "lockHeight", [](ScadaBrick& b) { return flagText(b.lockHeight); }},
    {"getDC_X", "X", [](ScadaBrick& b) { return b.designGeometryText(0); }},
    {"getDC_X_SwitchMode", nullptr, nullptr},
    {"getDC_Y", "Y", [](ScadaBrick& b) { return b.designGeometryText(1); }},
    {"getDC_Y_SwitchMode", nullptr, nullptr},
    {"getDC_Width", "width", [](ScadaBrick& b) { return b.designGeometryText(2); }},
    {"getDC_Width_SwitchMode", nullptr, nullptr},
    {"getDC_Height", "height", [](ScadaBrick& b) { return b.designGeometryText(3); }},
    {"getDC_Height_SwitchMode", nullptr, nullptr},
    {"getDC_Visible", nullptr, [](ScadaBrick& b) { return flagText(b.visible); }},
};

// Property names whose text is no getter's.
const GetterRow kOwnProps[] = {
    {nullptr, "tip", [](ScadaBrick& b) { return b.propText("tip"); }},
    {nullptr, "archor", [](ScadaBrick& b) { return b.propText("archor"); }},
};

// Index order 0..3 is x, y, width, height, the same indices the geometry rows pass to
// designGeometryText. Each name must match its row in kGetters exactly, or that getter answers 0.
const char* const kSwitchModes[4] = {"getDC_X_SwitchMode", "getDC_Y_SwitchMode",
                                     "getDC_Width_SwitchMode", "getDC_Height_SwitchMode"};

// One handler for every text getter: the record's name picks the row. No argument.
uint8_t methodTextGetter(YUB_IEntry* self, YUB_CallRecord* r) noexcept {
  // Text getters take no argument. Any argument refuses the call with 0.
  if (self == nullptr || r->argc != 0) return 0;
  // Rows are searched linearly by exact, case-sensitive name. Switch-mode rows have no text and
  // are skipped here.
  for (const GetterRow& row : kGetters) {
    if (row.text == nullptr || std::strcmp(row.getter, r->name) != 0) continue;
    // The text is built only when the caller gave a result slot. The call still answers 1 without
    // one.
    if (r->result) r->result->setString(row.text(*static_cast<ScadaBrick*>(self)));
    return 1;
  }
  // A name in no text row is not answered.
  return 0;
}

// The switch-mode getters: one optional text (none counts as empty).
uint8_t methodSwitchMode(YUB_IEntry* self, YUB_CallRecord* r) noexcept {
  // Zero or one argument. A present but absent-valued argument is refused by argsPresent.
  if (self == nullptr || r->argc > 1 || !objmodel::argsPresent(r)) return 0;
  std::string shown;
  if (r->argc == 1) {
    // A non-string argument refuses the call rather than being converted.
    if (!r->argv[0]->isString()) return 0;
    r->argv[0]->getString(shown);
  }
  // The name's position in kSwitchModes becomes the geometry index handed to switchModeText.
  for (int which = 0; which < 4; ++which) {
    if (std::strcmp(kSwitchModes[which], r->name) != 0) continue;
    if (r->result)
      r->result->setString(static_cast<ScadaBrick*>(self)->switchModeText(which, shown));
    return 1;
  }
  return 0;
}

constexpr size_t kGetterCount = std::size(kGetters);

// Built once on first use by the static local's initialiser. Each handler is chosen by whether the
// row has a text function, so the span keeps kGetters' order.
const std::array<objmodel::NamedHandler, kGetterCount>& rows() {
  static const auto table = [] {
    std::array<objmodel::NamedHandler, kGetterCount> out{};
    for (size_t i = 0; i < kGetterCount; ++i)
      out[i] = {kGetters[i].getter, kGetters[i].text ? &methodTextGetter : &methodSwitchMode};
    return out;
  }();
  return table;
}

}  // namespace

// The span views the static array, so it stays valid for the life of the program.
std::span<const objmodel::NamedHandler> brick_methods::getterRows() { return rows(); }

bool ScadaBrick::getPropText(const char* propName, std::string& out) {
  // Cleared first, so a null name or an unfound property returns false with an empty text.
  out.clear();
  if (propName == nullptr) return false;
  // kOwnProps is searched before kGetters, and the first match wins. Names compare without regard
  // to case, so "x" finds the "X" row. Rows with a null prop, such as the alpha and switch-mode
  // getters, are never matched.
  for (std::span<const GetterRow> table :
       {std::span<const GetterRow>(kOwnProps), std::span<const GetterRow>(kGetters)})
    for (const GetterRow& row : table)
      if (row.prop != nullptr && ::strcasecmp(row.prop, propName) == 0) {
        // The same function the getDC_ getter uses, so the editor page and the design code always
        // see one text.
        out = row.text(*this);
        return true;
      }
  // Any other name: the author's own member of that exact name when it holds a text or an
  // int (an event script such as "onClick"), so that the property editor can carry it over.
  YUB_X value;
  // This lookup uses the exact name given. Case-insensitivity applies only to the table names
  // above.
  if (!getProp(value, propName)) return false;
  int32_t whole = 0;
  // The result is true only when the string read reports 1.
  if (value.isString()) return value.getString(out) == 1;
  // An int is carried over in decimal, so 5 becomes "5".
  if (value.isInt() && value.getInt(whole)) {
    out = std::to_string(whole);
    return true;
  }
  // A real, an object or any other value is not carried over.
  return false;
}
