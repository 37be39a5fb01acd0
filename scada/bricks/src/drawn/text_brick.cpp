// The text brick's data: building from the object, the script methods that change its text
// and colour, copying, property texts and the design text. Drawing is in text_draw.cpp.
#include "scada/bricks/text_brick.h"

#include <strings.h>

#include <iterator>

#include "objmodel/named_call.h"
#include "objmodel/stubs.h"
#include "platform/numtext.h"
#include "scada/bricks/records/color.h"
#include "scada/bricks/records/ldl_lines.h"

namespace {

// The design and property form of the text: every line feed as a backslash and "n"; a CR
// has no form of its own and is dropped, so it can never reach the page text raw.
std::string escapedText(const std::string& text) {
  // For example, "a\r\nb" becomes "a", a backslash, "n", "b".
  std::string out;
  for (char c : text) {
    if (c == '\n')
      out += "\\n";
    else if (c != '\r')
      out += c;
  }
  return out;
}

// The text of the object: a backslash followed by "n" is a line feed.
std::string unescapedText(const std::string& text) {
  // Only a backslash directly followed by "n" changes. Any other backslash, including one at the
  // very end, is kept.
  std::string out;
  for (size_t i = 0; i < text.size(); ++i) {
    if (text[i] == '\\' && i + 1 < text.size() && text[i + 1] == 'n') {
      out += '\n';
      ++i;
    } else {
      out += text[i];
    }
  }
  return out;
}

struct AlignWord {
  const char* word;
  int32_t code;
};
// Horizontal and vertical words share codes (left and top 1, right and bottom 2), so one "align"
// word sets both axes. Used for alignX, "top" reads as left.
const AlignWord kAlignWords[] = {{"center", 0}, {"left", 1}, {"right", 2}, {"top", 1}, {"bottom", 2}};
const char* const kAlignXNames[3] = {"center", "left", "right"};
const char* const kAlignYNames[3] = {"center", "top", "bottom"};

// A word, else the value read as an integer (0 when it reads as none).
int32_t alignOf(const YUB_X& value) {
  // Numbers are not range-checked: 5 stays 5, and alignName then answers empty text.
  if (value.isString() && value.getCStr() != nullptr)
    for (const AlignWord& w : kAlignWords)
      if (::strcasecmp(value.getCStr(), w.word) == 0) return w.code;
  int32_t n = 0;
  value.getInt(n);
  return n;
}

std::string alignName(const char* const (&names)[3], int32_t code) {
  return code >= 0 && code <= 2 ? names[code] : std::string();
}

std::string intText(int32_t v) { return platform::formatInt(v); }

// Self must be a text brick, because the cast is not checked.
ScadaBrick_Text* textOf(YUB_IEntry* self) {
  return static_cast<ScadaBrick_Text*>(static_cast<ScadaBrick*>(self));
}

// Each answers 1 whatever the operation answers.
uint8_t methodUpdateText(YUB_IEntry* self, YUB_CallRecord* r) noexcept {
  if (self == nullptr) return 0;
  textOf(self)->updateText(r);
  return 1;
}
uint8_t methodSetText(YUB_IEntry* self, YUB_CallRecord* r) noexcept {
  if (self == nullptr) return 0;
  textOf(self)->setText(r);
  return 1;
}
uint8_t methodUpdateColor(YUB_IEntry* self, YUB_CallRecord* r) noexcept {
  if (self == nullptr) return 0;
  textOf(self)->updateColor(r);
  return 1;
}

const objmodel::NamedHandler kTextMethods[] = {
    {"updateText", &methodUpdateText},
    {"setText", &methodSetText},
    {"updateColor", &methodUpdateColor},
};

}  // namespace

uint8_t ScadaBrick_Text::entry(YUB_CallRecord* record) noexcept {
  static const objmodel::NameTable own({kTextMethods});
  ScadaCallRoute route;
  route.ownNames = own.get();
  return dispatchCall(record, route);
}

// noColor is 1 whenever the read colour is not set.
void ScadaBrick_Text::readColor(const YUB_X& value) {
  scadaColor c;
  scadaColorOf(value, c);  // an alpha part ("Transparent", "NoColor") leaves it unset
  color = c.color;
  noColor = c.isSet() ? 0 : 1;
}

// The font is dropped first so that a second init does not keep the old one. A "text" that is not
// a string gives empty text, and menuText becomes exactly 0 or 1. "align" is read before
// "alignX"/"alignY": for example, "right" with alignY "top" gives alignX 2 and alignY 1.
bool ScadaBrick_Text::initFromObject(scada::PageWindow* page, const YUB_X& object) {
  font.reset();
  ScadaBrick::initFromObject(page, object);
  YUB_X value;
  if (getProp(value, "text")) {
    std::string raw;
    if (value.isString()) value.getString(raw);
    text = unescapedText(raw);
  }
  if (getProp(value, "menuText")) {
    int32_t n = 0;
    value.getInt(n);
    menuText = n != 0 ? 1 : 0;
  }
  if (getProp(value, "color")) readColor(value);
  if (getProp(value, "shadow")) scadaShadow::read(value, shadow);
  if (getProp(value, "font")) {
    font = std::make_unique<scadaFont>();
    font->read(value);
  } else {
    setDefaultFont();
  }
  alignX = alignY = 0;
  if (getProp(value, "align")) alignX = alignY = alignOf(value);
  if (getProp(value, "alignX")) alignX = alignOf(value);
  if (getProp(value, "alignY")) alignY = alignOf(value);
  return true;
}

// Creates a font only when there is none, then resets it to the defaults.
void ScadaBrick_Text::setDefaultFont() {
  if (!font) font = std::make_unique<scadaFont>();
  font->setDefault();
}

// An absent or none "text" clears the text. The string is taken as it is, without the backslash-n
// turning into a line feed that initFromObject applies. A value of another kind leaves the text
// unchanged and answers false.
bool ScadaBrick_Text::updateText(YUB_CallRecord*) {
  YUB_X value;
  if (!getProp(value, "text") || value.isNone()) {
    text.clear();
    return true;
  }
  if (!value.isString()) return false;
  value.getString(text);
  return true;
}

// Needs exactly one present argument, converted to a string. It is stored in the brick and, when
// there is a properties object, also set there as "text".
bool ScadaBrick_Text::setText(YUB_CallRecord* record) {
  if (record == nullptr || !objmodel::argcIs(record, 1) || !objmodel::argsPresent(record))
    return false;
  std::string newText;
  objmodel::sendUtil_toString(record->argv[0], newText);
  text = newText;
  if (YUB_IEntry* object = assureProperties()) {
    YUB_X key("text"), value(newText);
    objmodel::sendCall(object, "set", nullptr, {&key, &value});
  }
  return true;
}

bool ScadaBrick_Text::updateColor(YUB_CallRecord*) {
  YUB_X value;
  getProp(value, "color");
  readColor(value);  // absent or of another kind: no colour
  return true;
}

// The font is dropped before the base copy. When the source is not a text brick the call answers
// false, with the base part already copied and no font. A source without a font also leaves this
// brick without one.
bool ScadaBrick_Text::copyFrom(scada::PageWindow* page, ScadaBrick* source) {
  if (source == this) return true;  // deleting the font first would lose it
  font.reset();
  ScadaBrick::copyFrom(page, source);
  if (source == nullptr || source->getType() != kBrickText) return false;
  auto* from = static_cast<ScadaBrick_Text*>(source);
  text = from->text;
  menuText = from->menuText;
  noColor = from->noColor;
  color = from->color;
  shadow = from->shadow;
  if (from->font) font = std::make_unique<scadaFont>(*from->font);
  alignX = from->alignX;
  alignY = from->alignY;
  return true;
}

bool ScadaBrick_Text::getPropText(const char* propName, std::string& out) {
  if (propName == nullptr) return ScadaBrick::getPropText(propName, out);
  // A missing font, or a part the font does not have, answers empty text.
  auto fontText = [&](auto part) -> std::string {
    if (!font) return {};
    auto v = part(*font);
    return v ? intText(*v) : std::string();
  };
  const struct {
    const char* name;
    std::string (*text)(ScadaBrick_Text&);
  } rows[] = {
      {"text", [](ScadaBrick_Text& b) { return escapedText(b.text); }},
      {"alignX", [](ScadaBrick_Text& b) { return alignName(kAlignXNames, b.alignX); }},
      {"alignY", [](ScadaBrick_Text& b) { return alignName(kAlignYNames, b.alignY); }},
      {"color",
       [](ScadaBrick_Text& b) { return b.noColor == 0 ? scadaLDL::colorText(b.color) : std::string(); }},
      {"shadowX", [](ScadaBrick_Text& b) { return intText(b.shadow.x); }},
      {"shadowY", [](ScadaBrick_Text& b) { return intText(b.shadow.y); }},
      {"shadowColor",
       [](ScadaBrick_Text& b) {
         return b.shadow.color.isSet() ? scadaLDL::colorText(b.shadow.color.color) : std::string();
       }},
      {"fontName",
       [](ScadaBrick_Text& b) {
         return b.font ? b.font->faceName().value_or(std::string()) : std::string();
       }},
      {"autoSizeRate",
       [](ScadaBrick_Text& b) {
         auto rate = b.font ? b.font->autoSizeRate() : std::nullopt;
         return rate ? scadaLDL::realText(*rate) : std::string();
       }},
      {"menuText", [](ScadaBrick_Text& b) { return std::string(b.menuText ? "1" : "0"); }},
  };
  for (const auto& row : rows)
    if (::strcasecmp(propName, row.name) == 0) {
      out = row.text(*this);
      return true;
    }
  // Font parts are read through member pointers to scadaFont's getters.
  const struct {
    const char* name;
    std::optional<int32_t> (scadaFont::*part)() const;
  } fontRows[] = {{"fontSize", &scadaFont::size},         {"fontWeight", &scadaFont::weight},
                  {"italic", &scadaFont::italic},         {"underline", &scadaFont::underline},
                  {"strikeOut", &scadaFont::strikeOut}};
  for (const auto& row : fontRows)
    if (::strcasecmp(propName, row.name) == 0) {
      out = fontText([&](const scadaFont& f) { return (f.*row.part)(); });
      return true;
    }
  return ScadaBrick::getPropText(propName, out);
}

// Empty text and an unset colour are left out. alignX and alignY are always written as numbers,
// although getPropText answers them as words. The block ends with CR LF.
bool ScadaBrick_Text::writeOwnDesignCode(std::string& out) {
  if (!text.empty()) out += scadaLDL::line("text", escapedText(text));
  if (menuText == 1) out += scadaLDL::line("menuText", "1");
  if (noColor == 0) out += scadaLDL::line("color", scadaLDL::colorText(color));
  out += scadaShadow::write(shadow, "shadow");
  if (font) out += font->write();
  out += scadaLDL::intLine("alignX", alignX);
  out += scadaLDL::intLine("alignY", alignY);
  out += "\r\n";
  return true;
}
