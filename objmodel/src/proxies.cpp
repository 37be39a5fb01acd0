// The proxy base with its method shapes, and the proxies of the object-model library.
#include "objmodel/proxies.h"

#include <utility>

#include "objmodel/named_call.h"
#include "objmodel/stubs.h"

// ---- base and shapes ------------------------------------------------------------------

Wrapper_YUB::Wrapper_YUB(const YUB_IX& value) noexcept {
  // deref reads only; it is non-const because it hands out a mutable value.
  const YUB_IX* held = const_cast<YUB_IX&>(value).deref();
  // target is whatever object the value holds after deref. Every call below goes through it, and
  // most check it for null before building arguments.
  target = held->getObject();
}

// sendCall answers 0 for a null target, so no check is needed here. The answer is the target's
// own, usually 1 for success.
uint8_t Wrapper_YUB::answer(const char* name, YUB_X* result, Args args) const noexcept {
  return objmodel::sendCall(target, name, result, args);
}

// True only when the call answers 1 and its result reads as a nonzero integer. A failed call, a
// missing target, or a result that does not read as an integer all count as false.
bool Wrapper_YUB::flag(const char* name, Args args) const noexcept {
  if (target == nullptr) return false;
  YUB_X result;
  int32_t value = 0;
  return objmodel::sendCall(target, name, &result, args) == 1 && result.getInt(value) && value != 0;
}

// A failed call and a real zero both give 0, so callers cannot tell them apart from this answer.
int32_t Wrapper_YUB::count(const char* name, Args args) const noexcept {
  if (target == nullptr) return 0;
  YUB_X result;
  int32_t value = 0;
  if (objmodel::sendCall(target, name, &result, args) == 1 && result.getInt(value)) return value;
  return 0;
}

// Reads the member through "get" with the member name as key. fallback comes back when there is no
// target, the call fails, or the value is not an integer.
int32_t Wrapper_YUB::memberInt(const char* member, int32_t fallback) const noexcept {
  if (target == nullptr) return fallback;
  YUB_X key(member), result;
  int32_t value = 0;
  if (objmodel::sendCall(target, "get", &result, {&key}) == 1 && result.getInt(value)) return value;
  return fallback;
}

bool Wrapper_YUB::memberText(const char* member, std::string& out) const noexcept {
  if (target == nullptr) return false;
  YUB_X key(member);
  return textOf("get", {&key}, out);
}

// False when the call fails or its result is not a string. A string result whose text pointer is
// null answers true and leaves out as it was. An allocation failure while copying answers false.
bool Wrapper_YUB::textOf(const char* name, Args args, std::string& out) const noexcept {
  if (target == nullptr) return false;
  YUB_X result;
  if (objmodel::sendCall(target, name, &result, args) != 1 || !result.isString()) return false;
  if (const char* text = result.getCStr()) {
    try {
      out = text;
    } catch (...) {
      return false;
    }
  }
  return true;
}

// The call's answer is ignored: result stays default when the call fails, and getReal then
// decides. Anything that does not read as a real gives 0.
double Wrapper_YUB::real(const char* name) const noexcept {
  if (target == nullptr) return 0;
  YUB_X result;
  double value = 0;
  objmodel::sendCall(target, name, &result);
  return result.getReal(value) ? value : 0;
}

// The answer is dropped; callers that need success use answer or flag.
void Wrapper_YUB::send(const char* name, Args args) const noexcept {
  objmodel::sendCall(target, name, nullptr, args);
}

// Only a data value yields a pointer. Any other result, or a failed call, gives null.
void* Wrapper_YUB::pointer(const char* name) const noexcept {
  if (target == nullptr) return nullptr;
  YUB_X result;
  if (objmodel::sendCall(target, name, &result) == 1 && result.isData()) return result.getData();
  return nullptr;
}

// ---- container ------------------------------------------------------------------------

uint8_t Wrapper_YUB_IContainer::injectObjectExt(YUB_IEntry* extension) const noexcept {
  // The extension goes across wrapped as an object value.
  if (target == nullptr) return 0;
  YUB_X object(extension);
  return answer("injectObjectExt", nullptr, {&object});
}
bool Wrapper_YUB_IContainer::isObject() const noexcept { return flag("isObject"); }
uint8_t Wrapper_YUB_IContainer::cloneObject(YUB_X* source) const noexcept {
  return answer("cloneObject", nullptr, {source});
}
bool Wrapper_YUB_IContainer::erase(YUB_X* key) const noexcept { return flag("erase", {key}); }
// getSize folds failure into 0, while getSizeInto hands back the raw answer with the size left in
// out.
int32_t Wrapper_YUB_IContainer::getSize() const noexcept { return count("getSize"); }
uint8_t Wrapper_YUB_IContainer::getSizeInto(YUB_X* out) const noexcept {
  return answer("getSize", out);
}
uint8_t Wrapper_YUB_IContainer::add(YUB_X* value) const noexcept {
  return answer("add", nullptr, {value});
}
uint8_t Wrapper_YUB_IContainer::push(YUB_X* value) const noexcept {
  return answer("push", nullptr, {value});
}
bool Wrapper_YUB_IContainer::have(YUB_X* key) const noexcept { return flag("have", {key}); }
uint8_t Wrapper_YUB_IContainer::get(YUB_X* key, YUB_X* out) const noexcept {
  return answer("get", out, {key});
}
// Reads the member named name through "get", not an integer of the container itself.
int32_t Wrapper_YUB_IContainer::getInt(const char* name, int32_t fallback) const noexcept {
  return memberInt(name, fallback);
}
bool Wrapper_YUB_IContainer::getString(const char* name, std::string& out) const noexcept {
  return memberText(name, out);
}
// The same "get" as above, with nameOut as a second argument. What the target writes there is up
// to it.
uint8_t Wrapper_YUB_IContainer::getWithName(YUB_X* index, YUB_X* nameOut,
                                            YUB_X* out) const noexcept {
  return answer("get", out, {index, nameOut});
}
uint8_t Wrapper_YUB_IContainer::set(YUB_X* key, YUB_X* value) const noexcept {
  return answer("set", nullptr, {key, value});
}
uint8_t Wrapper_YUB_IContainer::setPropName(int32_t index, const char* name) const noexcept {
  if (target == nullptr) return 0;
  YUB_X vIndex(index), vName(name);
  return answer("setPropName", nullptr, {&vIndex, &vName});
}
uint8_t Wrapper_YUB_IContainer::clear() const noexcept { return answer("clear", nullptr); }
uint8_t Wrapper_YUB_IContainer::popFirst(YUB_X* out) const noexcept {
  return answer("popFirst", out);
}
bool Wrapper_YUB_IContainer::isEmpty() const noexcept { return flag("isEmpty"); }
uint8_t Wrapper_YUB_IContainer::toString(YUB_X* out) const noexcept {
  return answer("toString", out);
}
bool Wrapper_YUB_IContainer::newByteBuffer(int32_t size) const noexcept {
  if (target == nullptr) return false;
  YUB_X vSize(size);
  return flag("newByteBuffer", {&vSize});
}
void* Wrapper_YUB_IContainer::getByteBufferPtr() const noexcept {
  return pointer("getByteBufferPtr");
}
int32_t Wrapper_YUB_IContainer::getByteBufferSize() const noexcept {
  return count("getByteBufferSize");
}
bool Wrapper_YUB_IContainer::ajustByteBufferSize(int32_t size) const noexcept {
  if (target == nullptr) return false;
  YUB_X vSize(size);
  return flag("ajustByteBufferSize", {&vSize});
}

// The answers of clear and each add are not checked, so true means only that a target was there.
// Strings are added in vector order.
bool Wrapper_YUB_IContainer::setStrings(const std::vector<std::string>& strings) const noexcept {
  if (target == nullptr) return false;
  answer("clear", nullptr);
  for (const std::string& text : strings) {
    YUB_X value(text);
    answer("add", nullptr, {&value});
  }
  return true;
}

// The size is read once before the loop. Rows that cannot be read, or are not objects, are
// skipped. Each object row gets setPropName(column, name), so a column name is set row by row.
bool Wrapper_YUB_IContainer::setColumnName(int32_t column, const char* name) const noexcept {
  if (target == nullptr) return false;
  const int32_t size = getSize();
  for (int32_t i = 0; i < size; ++i) {
    YUB_X index(i), row;
    if (answer("get", &row, {&index}) != 1 || !row.isObject()) continue;
    Wrapper_YUB_IContainer(row.getObject()).setPropName(column, name);
  }
  return true;
}

// At most most rows are read, and every row read adds exactly one entry, so entry i belongs to row
// i. A row that is not an object, or whose first cell is not a string, adds "". Example: most 2
// over rows {"a", ...} and 5 gives {"a", ""}.
void objmodel::collectFirstCells(const Wrapper_YUB_IContainer& container,
                                 std::vector<std::string>& cells, std::size_t most) noexcept {
  cells.clear();
  const int32_t size = container.getSize();
  try {
    for (int32_t i = 0; i < size && static_cast<std::size_t>(i) < most; ++i) {
      YUB_X index(i), row;
      std::string text;
      if (container.get(&index, &row) == 1 && row.isObject()) {
        YUB_X first(0), cell;
        if (Wrapper_YUB_IContainer(row.getObject()).get(&first, &cell) == 1 && cell.isString() &&
            cell.getCStr() != nullptr)
          text = cell.getCStr();
      }
      cells.push_back(std::move(text));
    }
  } catch (...) {
    // Memory ran out: the list keeps the entries made so far.
  }
}

// ---- rectangle, board window, any object -----------------------------------------------

double Wrapper_YUB_IRect::getX() const noexcept { return real("getX"); }
// Each getter gives 0 when the target is missing or the answer is not a real, the same as a true
// zero.
double Wrapper_YUB_IRect::getY() const noexcept { return real("getY"); }
double Wrapper_YUB_IRect::getWidth() const noexcept { return real("getWidth"); }
double Wrapper_YUB_IRect::getHeight() const noexcept { return real("getHeight"); }

// The null check spares building the value. The target's answer to each setter is not reported.
void Wrapper_YUB_IRect::setX(double value) const noexcept {
  if (target == nullptr) return;
  YUB_X v(value);
  send("setX", {&v});
}
void Wrapper_YUB_IRect::setY(double value) const noexcept {
  if (target == nullptr) return;
  YUB_X v(value);
  send("setY", {&v});
}
void Wrapper_YUB_IRect::setWidth(double value) const noexcept {
  if (target == nullptr) return;
  YUB_X v(value);
  send("setWidth", {&v});
}
void Wrapper_YUB_IRect::setHeight(double value) const noexcept {
  if (target == nullptr) return;
  YUB_X v(value);
  send("setHeight", {&v});
}

// Parent window and control id travel as two integers, in that order.
bool Wrapper_YUB_IGoWnd::createWnd(int32_t parentWindow, int32_t controlId) const noexcept {
  if (target == nullptr) return false;
  YUB_X parent(parentWindow), id(controlId);
  return flag("createWnd", {&parent, &id});
}
int32_t Wrapper_YUB_IGoWnd::getWndHandle() const noexcept { return count("getWndHandle"); }
// a and b are passed in that order.
bool Wrapper_YUB_IGoWnd::setBoardSize(int32_t a, int32_t b) const noexcept {
  if (target == nullptr) return false;
  YUB_X va(a), vb(b);
  return flag("setBoardSize", {&va, &vb});
}

bool Wrapper_YUB_IObject::isType(const char* name) const noexcept {
  if (target == nullptr) return false;
  YUB_X vName(name);
  return flag("isType", {&vName});
}

// ---- page window, ini object ------------------------------------------------------------

bool Wrapper_YUB_IScadaWnd::createWnd(int32_t parentWindow, int32_t controlId) const noexcept {
  if (target == nullptr) return false;
  YUB_X parent(parentWindow), id(controlId);
  return flag("createWnd", {&parent, &id});
}
int32_t Wrapper_YUB_IScadaWnd::getWndHandle() const noexcept { return count("getWndHandle"); }
// The one-argument form sends only the file. The overload below adds context as a second argument.
bool Wrapper_YUB_IScadaWnd::loadScadaFile(const char* path) const noexcept {
  if (target == nullptr) return false;
  YUB_X file(path);
  return flag("loadScadaFile", {&file});
}
bool Wrapper_YUB_IScadaWnd::loadScadaFile(const char* path, YUB_X* context) const noexcept {
  if (target == nullptr) return false;
  YUB_X file(path);
  return flag("loadScadaFile", {&file, context});
}
bool Wrapper_YUB_IScadaWnd::setContextVar(const char* name, YUB_X* value) const noexcept {
  if (target == nullptr) return false;
  YUB_X vName(name);
  return flag("setContextVar", {&vName, value});
}
// The object goes first and the event name second, the reverse of this method's parameters.
bool Wrapper_YUB_IScadaWnd::doEvent(const char* eventName, YUB_X* object) const noexcept {
  if (target == nullptr) return false;
  YUB_X event(eventName);
  return flag("doEvent", {object, &event});
}
YUB_IEntry* Wrapper_YUB_IScadaWnd::hitTest(int32_t x, int32_t y) const noexcept {
  if (target == nullptr) return nullptr;
  YUB_X vX(x), vY(y), result;
  // Only an object result is handed back. Any other result gives null.
  if (objmodel::sendCall(target, "hitTest", &result, {&vX, &vY}) != 1) return nullptr;
  // The hit object lives in its page; the entry stays valid after the result lets it go.
  return result.isObject() ? result.getObject() : nullptr;
}

// ---- embedded-browser window -----------------------------------------------------------

bool Wrapper_YUB_ICefWnd::createWnd(int32_t parentWindow, int32_t controlId, int32_t x,
                                    int32_t y, int32_t width, int32_t height) const noexcept {
  if (target == nullptr) return false;
  YUB_X settings;
  objmodel::sendUtil_assureObject(&settings);
  // The six settings travel as named integer members of one object, not as call arguments. The
  // answers of assureObject and each set are not checked, so createWnd alone decides the result.
  const std::pair<const char*, int32_t> members[] = {{"wndFather", parentWindow},
                                                     {"ID", controlId},
                                                     {"x", x},
                                                     {"y", y},
                                                     {"width", width},
                                                     {"height", height}};
  Wrapper_YUB_IContainer object(settings);
  for (const auto& [name, value] : members) {
    YUB_X key(name), number(value);
    object.set(&key, &number);
  }
  return flag("createWnd", {&settings});
}
int32_t Wrapper_YUB_ICefWnd::getWndHandle() const noexcept { return count("getWndHandle"); }
void Wrapper_YUB_ICefWnd::navigate(const std::string& address,
                                   const std::string& formData) const noexcept {
  if (target == nullptr) return;
  YUB_X vAddress(address), vData(formData);
  send("navigate", {&vAddress, &vData});
}
// out is cleared first. A call answering 1 with a non-string result still gives true and an empty
// out. If the copy throws, the answer is still true.
bool Wrapper_YUB_ICefWnd::answeredText(const char* name, std::string& out) const noexcept {
  out.clear();
  if (target == nullptr) return false;
  YUB_X result;
  if (answer(name, &result) != 1) return false;
  if (result.isString() && result.getCStr() != nullptr) {
    try {
      out = result.getCStr();
    } catch (...) {
    }
  }
  return true;
}
bool Wrapper_YUB_ICefWnd::getTitle(std::string& out) const noexcept {
  return answeredText("getTitle", out);
}
bool Wrapper_YUB_ICefWnd::getUrl(std::string& out) const noexcept {
  return answeredText("getUrl", out);
}
bool Wrapper_YUB_ICefWnd::getNewPageUrl(std::string& out) const noexcept {
  return answeredText("getNewPageUrl", out);
}
uint8_t Wrapper_YUB_ICefWnd::setYubHandler(YUB_IEntry* face) const noexcept {
  if (target == nullptr) return 0;
  YUB_X handler;
  // A null face sends a default-constructed value in place of an object.
  if (face != nullptr) handler = YUB_X(face);
  return answer("setYubHandler", nullptr, {&handler});
}

void Wrapper_YUB_IScadaBrick::onSize(int32_t x, int32_t y, int32_t width,
                                     int32_t height) const noexcept {
  if (target == nullptr) return;
  YUB_X vX(x), vY(y), vWidth(width), vHeight(height);
  // Position and size go as four integers in the order x, y, width, height.
  send("onSize", {&vX, &vY, &vWidth, &vHeight});
}
void Wrapper_YUB_IScadaBrick::draw(int32_t deviceContext) const noexcept {
  if (target == nullptr) return;
  // The device context is passed as a plain integer.
  YUB_X dc(deviceContext);
  send("draw", {&dc});
}

int32_t Wrapper_YUB_IIniObj::getIntVal(const char* section, const char* key) const noexcept {
  if (target == nullptr) return 0;
  YUB_X vSection(section), vKey(key);
  // Gives 0 for a missing target, a failed call or a non-integer value, the same as a stored zero.
  return count("getIntVal", {&vSection, &vKey});
}
bool Wrapper_YUB_IIniObj::getStringVal(const char* section, const char* key,
                                       std::string& out) const noexcept {
  if (target == nullptr) return false;
  YUB_X vSection(section), vKey(key);
  // False when the call fails or the value is not a string, as in textOf.
  return textOf("getStringVal", {&vSection, &vKey}, out);
}
uint8_t Wrapper_YUB_IIniObj::setVal(const char* section, const char* key, YUB_X* value) const noexcept {
  if (target == nullptr) return 0;
  YUB_X vSection(section), vKey(key);
  // value is passed through as is, after section and key.
  return answer("setVal", nullptr, {&vSection, &vKey, value});
}
