// Typed proxies: small value-like objects that hold a target's entry and turn each
// native method call into one named method call on it. A proxy neither owns nor counts
// its target; the code that builds it keeps the object alive (usually through the value
// it was built from). With a null target every method fails at once and sends nothing.
//
// Every method follows one of these shapes:
//   answer   the target's answer byte (the result, if any, goes to the caller's value)
//   flag     true when the call answers 1 with a result whose int is non-zero
//   count    the result's int when the call answers 1 and it has one; else 0
//   default  "get" of a member name: its int when answered with one; else the default
//   text     "get" of a member name: true with the text when answered with a string
//            (a null string leaves the caller's text as it was); else false
//   real     the result read as a real whatever the answer; 0 when it is no number
//   send     no result, nothing returned
//   pointer  the result's data pointer when the call answers 1 with a data value; else null
// Arguments built here (ints, reals, names, texts, objects) are temporary values that
// live for the call; values the caller passes go as they are.
#pragma once
#include <cstdint>
#include <initializer_list>
#include <string>
#include <vector>

#include "objmodel/abi.h"
#include "objmodel/value.h"

class Wrapper_YUB {
public:
  // Targets the object the value holds, following references first; any value that is
  // not (a reference to) an object gives a null target.
  explicit Wrapper_YUB(const YUB_IX& value) noexcept;
  // Targets the entry directly (code of this library, or the caller that already has one).
  explicit Wrapper_YUB(YUB_IEntry* entry) noexcept : target(entry) {}
  Wrapper_YUB(const Wrapper_YUB&) = default;
  Wrapper_YUB& operator=(const Wrapper_YUB&) = default;
  virtual ~Wrapper_YUB() = default;

  YUB_IEntry* getTarget() const noexcept { return target; }
  bool hasTarget() const noexcept { return target != nullptr; }

protected:
  using Args = std::initializer_list<YUB_X*>;
  uint8_t answer(const char* name, YUB_X* result, Args args = {}) const noexcept;
  bool flag(const char* name, Args args = {}) const noexcept;
  int32_t count(const char* name, Args args = {}) const noexcept;
  int32_t memberInt(const char* member, int32_t fallback) const noexcept;
  bool memberText(const char* member, std::string& out) const noexcept;
  // The text shape for any name: the call's string result copied into out.
  bool textOf(const char* name, Args args, std::string& out) const noexcept;
  double real(const char* name) const noexcept;
  void send(const char* name, Args args = {}) const noexcept;
  void* pointer(const char* name) const noexcept;

  YUB_IEntry* target = nullptr;
};

// A container, or any object answering the container's method names.
class Wrapper_YUB_IContainer : public Wrapper_YUB {
public:
  using Wrapper_YUB::Wrapper_YUB;

  uint8_t injectObjectExt(YUB_IEntry* extension) const noexcept;     // answer
  bool isObject() const noexcept;                                     // flag
  uint8_t cloneObject(YUB_X* source) const noexcept;                  // answer
  bool erase(YUB_X* key) const noexcept;                              // flag
  int32_t getSize() const noexcept;                                   // count
  uint8_t getSizeInto(YUB_X* out) const noexcept;                     // answer
  uint8_t add(YUB_X* value) const noexcept;                           // answer
  uint8_t push(YUB_X* value) const noexcept;                          // answer
  bool have(YUB_X* key) const noexcept;                               // flag
  uint8_t get(YUB_X* key, YUB_X* out) const noexcept;                 // answer
  int32_t getInt(const char* name, int32_t fallback) const noexcept;  // default
  bool getString(const char* name, std::string& out) const noexcept;  // text
  uint8_t getWithName(YUB_X* index, YUB_X* nameOut, YUB_X* out) const noexcept;  // answer
  uint8_t set(YUB_X* key, YUB_X* value) const noexcept;               // answer
  uint8_t setPropName(int32_t index, const char* name) const noexcept;  // answer
  uint8_t clear() const noexcept;                                     // answer
  uint8_t popFirst(YUB_X* out) const noexcept;                        // answer
  bool isEmpty() const noexcept;                                      // flag
  uint8_t toString(YUB_X* out) const noexcept;                        // answer
  bool newByteBuffer(int32_t size) const noexcept;                    // flag
  void* getByteBufferPtr() const noexcept;                            // pointer
  int32_t getByteBufferSize() const noexcept;                         // count
  bool ajustByteBufferSize(int32_t size) const noexcept;              // flag

  // "clear", then "add" of each string in order; true (the answers are not read).
  bool setStrings(const std::vector<std::string>& strings) const noexcept;
  // Renames a column of a table: every element that "get"(index) gives as an object is
  // sent "setPropName"(column, name); other elements are skipped. True.
  bool setColumnName(int32_t column, const char* name) const noexcept;
};

// A rectangle object made by "GDI::newRect".
class Wrapper_YUB_IRect : public Wrapper_YUB {
public:
  using Wrapper_YUB::Wrapper_YUB;

  double getX() const noexcept;  // real
  double getY() const noexcept;
  double getWidth() const noexcept;
  double getHeight() const noexcept;
  void setX(double value) const noexcept;  // send
  void setY(double value) const noexcept;
  void setWidth(double value) const noexcept;
  void setHeight(double value) const noexcept;
};

// A board window object made by "Go::newGoWnd".
class Wrapper_YUB_IGoWnd : public Wrapper_YUB {
public:
  using Wrapper_YUB::Wrapper_YUB;

  bool createWnd(int32_t parentWindow, int32_t controlId) const noexcept;  // flag
  int32_t getWndHandle() const noexcept;                                   // count
  bool setBoardSize(int32_t a, int32_t b) const noexcept;                  // flag
};

// Any object.
class Wrapper_YUB_IObject : public Wrapper_YUB {
public:
  using Wrapper_YUB::Wrapper_YUB;

  bool isType(const char* name) const noexcept;  // flag
};

// A script runner made by "SE::newScriptRunner"; its users send the runner's names.
class Wrapper_YUB_IScriptRunner : public Wrapper_YUB {
public:
  using Wrapper_YUB::Wrapper_YUB;
};

// A SCADA page window object, as hosts drive it by method name.
class Wrapper_YUB_IScadaWnd : public Wrapper_YUB {
public:
  using Wrapper_YUB::Wrapper_YUB;

  bool createWnd(int32_t parentWindow, int32_t controlId) const noexcept;  // flag
  int32_t getWndHandle() const noexcept;                                   // count
  bool loadScadaFile(const char* path) const noexcept;                     // flag
  // "loadScadaFile"(path, context): the caller's context value goes as it is.
  bool loadScadaFile(const char* path, YUB_X* context) const noexcept;     // flag
  // "setContextVar"(name, value).
  bool setContextVar(const char* name, YUB_X* value) const noexcept;       // flag
  // "doEvent"(object, event name): the object comes first on the wire.
  bool doEvent(const char* eventName, YUB_X* object) const noexcept;       // flag
  // "hitTest"(x, y): the entry of the object the result holds; null when the call is
  // refused or its result holds no object (empty space).
  YUB_IEntry* hitTest(int32_t x, int32_t y) const noexcept;
};

// An embedded-browser window object made by "CEF::newCefWnd", as HTML pages drive it.
class Wrapper_YUB_ICefWnd : public Wrapper_YUB {
public:
  using Wrapper_YUB::Wrapper_YUB;

  // "createWnd"(object): one new object ("Util::assureObject") holding "wndFather" (the
  // parent window handle), "ID", "x", "y", "width" and "height".
  bool createWnd(int32_t parentWindow, int32_t controlId, int32_t x, int32_t y,
                 int32_t width, int32_t height) const noexcept;  // flag
  int32_t getWndHandle() const noexcept;                         // count
  // "navigate"(address, form data); "" when there is no form data.
  void navigate(const std::string& address, const std::string& formData) const noexcept;  // send
  // The out text is emptied first; true when the call is answered; a text result becomes
  // the out text.
  bool getTitle(std::string& out) const noexcept;
  bool getUrl(std::string& out) const noexcept;
  bool getNewPageUrl(std::string& out) const noexcept;
  // "setYubHandler"(object value of the face; none for a null face).
  uint8_t setYubHandler(YUB_IEntry* face) const noexcept;  // answer
  void redrawWnd() const noexcept { send("redrawWnd"); }
  void goBack() const noexcept { send("goBack"); }
  void goForward() const noexcept { send("goForward"); }
  void refresh() const noexcept { send("refresh"); }

private:
  bool answeredText(const char* name, std::string& out) const noexcept;
};

// A SCADA brick object, as the tab strips size and draw their looks.
class Wrapper_YUB_IScadaBrick : public Wrapper_YUB {
public:
  using Wrapper_YUB::Wrapper_YUB;

  void onSize(int32_t x, int32_t y, int32_t width, int32_t height) const noexcept;  // send
  void draw(int32_t deviceContext) const noexcept;                                    // send
};

// An ini object of the data-store module ("DS::newIniObj").
class Wrapper_YUB_IIniObj : public Wrapper_YUB {
public:
  using Wrapper_YUB::Wrapper_YUB;

  // "getIntVal"(section, key): the int, 0 when the call fails.
  int32_t getIntVal(const char* section, const char* key) const noexcept;
  // "getStringVal"(section, key): true with the text when the result is a string.
  bool getStringVal(const char* section, const char* key, std::string& out) const noexcept;
  // "setVal"(section, key, value): the answer.
  uint8_t setVal(const char* section, const char* key, YUB_X* value) const noexcept;
};

namespace objmodel {

// One entry per element of the container, in order (the list is emptied first): the
// text of cell 0 when the element is an object whose "get"(0) gives a string, else "". At
// most `most` entries (the first ones): a menu reads no more rows than it shows.
void collectFirstCells(const Wrapper_YUB_IContainer& container, std::vector<std::string>& cells,
                       std::size_t most = SIZE_MAX) noexcept;

}  // namespace objmodel
