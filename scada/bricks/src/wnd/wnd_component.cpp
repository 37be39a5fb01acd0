// The window base of the control bricks: font, style flags, property texts, and the
// placement helpers every window kind shares.
#include "scada/bricks/wnd_component.h"

#include "gui/recording_dc.h"
#include "gui/window_styles.h"
#include "objmodel/named_call.h"
#include "objmodel/stubs.h"
#include "platform/numtext.h"
#include "platform/thread_stop.h"
#include "scada/bricks/brick.h"
#include "scada/bricks/page_window.h"
#include "scada/bricks/records/enum_table.h"
#include "scada/bricks/records/ldl_lines.h"

namespace {

// Asks the object for each table entry's name by "get"; an entry's flag is ORed in only when the
// call answers 1 and the value reads as a nonzero integer, so a value of 0, a text or a missing
// member adds nothing. A null table or no object gives 0.
int32_t readFlags(const scadaStyleTable* table, const YUB_X& object) {
  YUB_IEntry* o = object.getObject();
  if (table == nullptr || o == nullptr) return 0;
  int32_t style = 0;
  for (const scadaStyleTable::Entry& e : table->entries()) {
    YUB_X key(e.name), value;
    int32_t n = 0;
    if (objmodel::sendCall(o, "get", &value, {&key}) == 1 && value.getInt(n) && n != 0)
      style |= e.flag;
  }
  return style;
}

bool writeFlags(const scadaStyleTable* table, int32_t style, std::string& out) {
  // Cleared first, so a null table leaves the text empty and returns false.
  out.clear();
  if (table == nullptr) return false;
  out = table->designLines(style);
  return true;
}

std::string intText(int32_t value) { return platform::formatInt(value); }

}  // namespace

ScadaBrick_BasicWndComponent::~ScadaBrick_BasicWndComponent() = default;

// Reuses a font that is already held and only resets it to the defaults; a new one is made only
// when none exists.
void ScadaBrick_BasicWndComponent::defaultFont() {
  if (!font) font = std::make_unique<scadaFont>();
  font->setDefault();
}

void ScadaBrick_BasicWndComponent::readFontOrDefault(const YUB_X* value) {
  if (value == nullptr) {
    defaultFont();
    return;
  }
  // Any held font is replaced by a new one read from the value.
  font = std::make_unique<scadaFont>();
  font->read(*value);
}

int32_t ScadaBrick_BasicWndComponent::getCtrlId() { return childControl().id(); }

std::string ScadaBrick_BasicWndComponent::windowText() const { return childControl().text(); }

int32_t ScadaBrick_BasicWndComponent::readStyles(const YUB_X& object) const {
  return readFlags(styleTable(), object);
}
int32_t ScadaBrick_BasicWndComponent::readExtStyles(const YUB_X& object) const {
  return readFlags(extStyleTable(), object);
}
bool ScadaBrick_BasicWndComponent::writeStyles(std::string& out) const {
  return writeFlags(styleTable(), static_cast<int32_t>(heldWords().style), out);
}
bool ScadaBrick_BasicWndComponent::writeExtStyles(std::string& out) const {
  return writeFlags(extStyleTable(), static_cast<int32_t>(heldWords().exStyle), out);
}
// One buffer serves both tables: writeFlags clears it each time, so the style lines are not
// appended twice when the ext-style table is null.
void ScadaBrick_BasicWndComponent::appendStyleAndFontLines(std::string& out) const {
  std::string lines;
  writeStyles(lines);
  out += lines;
  writeExtStyles(lines);
  out += lines;
  if (font) out += font->write();
}

void ScadaBrick_BasicWndComponent::fitFont(const std::string& text) {
  gui::Control control = childControl();
  // Nothing happens without a font that has an auto-size record, a live control and its rectangle;
  // otherwise the font is sized to fit the text in the control's width and height, then applied.
  if (!font || font->autoSizeRecord() == nullptr || !control.alive()) return;
  std::optional<gui::WindowRect> r = control.rect();
  if (!r) return;
  gui::RecordingDc dc;
  font->autoSize(dc, text, r->width, r->height);
  applyFont();
}

bool ScadaBrick_BasicWndComponent::getPropText(const char* propName, std::string& out) {
  // Cleared first, so an unknown name returns false with an empty text.
  out.clear();
  if (propName == nullptr) return false;
  const std::string_view name(propName);
  gui::Control control = childControl();
  // Style-table names are checked before "text" and the font names, so a flag of the same name
  // wins; its "1" or "0" comes from the control's current style.
  if (const scadaStyleTable* table = styleTable())
    if (const scadaStyleTable::Entry* e = table->findByName(name)) {
      out = e->matches(static_cast<int32_t>(control.style())) ? "1" : "0";
      return true;
    }
  if (name == "text") {
    out = windowText();
    return true;
  }
  const scadaFont* f = font.get();
  // Always answers true, leaving the text empty when there is no font or no value, so a font name
  // counts as known even without a font.
  auto fontInt = [&](std::optional<int32_t> v) {
    if (v) out = intText(*v);
    return true;
  };
  if (name == "fontName") {
    if (f) out = f->faceName().value_or("");
    return true;
  }
  if (name == "fontSize") return fontInt(f ? f->size() : std::nullopt);
  if (name == "fontWeight") return fontInt(f ? f->weight() : std::nullopt);
  if (name == "italic") return fontInt(f ? f->italic() : std::nullopt);
  if (name == "underline") return fontInt(f ? f->underline() : std::nullopt);
  if (name == "strikeOut") return fontInt(f ? f->strikeOut() : std::nullopt);
  if (name == "initVisible") {
    // Read from the live control, not from the held words.
    out = (control.style() & gui::win::WS_VISIBLE) != 0 ? "1" : "0";
    return true;
  }
  return false;
}

namespace scada_wnd {

int32_t firstFreeId(scada::PageWindow* page, int32_t base) {
  // Without a page the base id is returned unchanged.
  return page != nullptr ? page->firstFreeChildId(base) : base;
}

int32_t pageHandle(scada::PageWindow* page) { return page ? page->windowHandle() : 0; }

uint32_t designDisabled(scada::PageWindow* page) {
  // WS_DISABLED only for a page in design mode; otherwise no flag.
  return page != nullptr && page->designMode() ? gui::win::WS_DISABLED : 0;
}

void placeControl(gui::Control& control, int32_t left, int32_t top, int32_t right,
                  int32_t bottom) {
  if (!control.alive()) return;
  // Rect is left, top, width, height: edges 10, 20, 90, 44 give an 80 x 24 control.
  control.move({left, top, right - left, bottom - top});
  control.update();
}

void contentBox(ScadaBrick& brick, int32_t& left, int32_t& top, int32_t& right,
                int32_t& bottom) {
  gui::Rect inner, content;
  // Only the content rectangle is copied out; the inner one is dropped.
  brick.contentRect(inner, content);
  left = content.left;
  top = content.top;
  right = content.right;
  bottom = content.bottom;
}

void followVisibility(ScadaBrick& brick, gui::Control& control) {
  // Shown only when the brick's own flag is 1 and every ancestor is visible.
  control.show(brick.visible == 1 && brick.isVisibleInTree());
}

int32_t sizeOf(const YUB_X& object) {
  YUB_X size;
  int32_t n = 0;
  // 0 for no object, a failed call or a size that is no integer, so loops over it run zero times.
  if (object.getObject() == nullptr ||
      objmodel::sendCall(object.getObject(), "getSize", &size) != 1 || !size.getInt(n))
    return 0;
  return n;
}

bool elementOf(const YUB_X& object, int32_t index, YUB_X& out) {
  // Cleared first; true only when "get" answers 1.
  out.clear();
  YUB_X at(index);
  return object.getObject() != nullptr &&
         objmodel::sendCall(object.getObject(), "get", &out, {&at}) == 1;
}

bool itemText(YUB_X& value, std::string& out) {
  out.clear();
  const YUB_IX* held = value.deref();
  if (held == nullptr) return false;
  int32_t whole = 0;
  double real = 0;
  if (held->isString()) return held->getString(out) != 0;
  // The reader makes "12" or "1.5000" numbers; their text is spelled the same way back.
  if (held->isInt() && held->getInt(whole)) {
    out = platform::formatInt(whole);
    return true;
  }
  if (held->isReal() && held->getReal(real)) {
    out = scadaLDL::realText(real);
    return true;
  }
  return false;
}

bool addItems(gui::Control& control, const std::vector<std::string>& items) {
  ItemWork work;
  for (const std::string& item : items) {
    // The stop check comes before each item; when it stops, false is returned and the items added
    // so far stay in the control.
    if (work.stop()) return false;
    control.addItem(item);
  }
  return true;
}

std::vector<std::string> textElements(ScadaBrick& brick, const char* key) {
  std::vector<std::string> texts;
  YUB_X list;
  // Empty when the property is missing or is no object.
  if (!brick.getProp(list, key) || list.getObject() == nullptr) return texts;
  const int32_t n = sizeOf(list);
  ItemWork work;
  // A stop ends the loop early, so the list can be shorter than the size.
  for (int32_t i = 0; i < n && !work.stop(); ++i) {
    // Every element is an item, so that item i keeps command i: one a script put there that
    // is no text or number (an object, nothing) shows as the text the system gives it, an
    // empty item when it gives none.
    YUB_X element;
    std::string text;
    // When elementOf fails, the condition stops there and the text stays empty.
    if (elementOf(list, i, element) && !itemText(element, text) && !objmodel::sendUtil_toString(&element, text))
      text.clear();
    texts.push_back(text);
  }
  return texts;
}

std::string textElementLines(ScadaBrick& brick, const char* key) {
  std::string out;
  const std::vector<std::string> texts = textElements(brick, key);
  for (std::size_t i = 0; i < texts.size(); ++i)
    out += scadaLDL::textLine(std::string(key) + "[" + std::to_string(i) + "]", texts[i]);
  return out;
}

}  // namespace scada_wnd
