// The dynamic value: YUB_IX, the interface every library reads and writes values
// through, and YUB_X, its one implementation.
#pragma once
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "objmodel/abi.h"

// Type tags; the numbers are part of the shared contract.
enum class YUB_XTag : uint16_t {
  None = 0,
  Int = 1,
  Real = 2,
  String = 3,  // owned heap text (malloc/free), or a null string
  Method = 4,  // handler address, not owned
  Object = 5,  // YUB_IEntry pointer, counted through the runtime
  Ref = 6,     // another value, not owned
  Data = 7,    // raw pointer, not owned
};

// The 30 operations in their fixed slot order. A value may have been built by another
// library (a module of another build, a host): code that only knows a YUB_IX reads and
// writes values through these, never through fields. Code holding a YUB_X (the libraries
// built together with this header: runtime, script engine, modules of this repository) may
// use its inline members, whose layout is fixed below.
// Byte results are 1 for success and 0 for failure; a failing getter leaves its out
// parameter untouched.
class YUB_IX {
public:
  virtual int compare(const YUB_IX* other) const noexcept = 0;
  virtual uint8_t isNone() const noexcept = 0;
  virtual uint8_t isNumber() const noexcept = 0;
  virtual uint8_t isInt() const noexcept = 0;
  virtual uint8_t isReal() const noexcept = 0;
  virtual uint8_t isString() const noexcept = 0;
  virtual uint8_t isMethod() const noexcept = 0;
  virtual uint8_t isObject() const noexcept = 0;
  virtual uint8_t isRef() const noexcept = 0;
  virtual uint8_t isData() const noexcept = 0;
  virtual uint8_t clear() noexcept = 0;
  virtual uint8_t setInt(int32_t value) noexcept = 0;
  virtual uint8_t setReal(double value) noexcept = 0;
  virtual uint8_t setString(const std::string& text) noexcept = 0;
  virtual uint8_t setString(const char* text) noexcept = 0;
  virtual uint8_t setMethod(YUB_Handler handler) noexcept = 0;
  virtual uint8_t setObject(YUB_IEntry* object) noexcept = 0;
  virtual uint8_t setRef(YUB_IX* target) noexcept = 0;
  virtual uint8_t setData(void* data) noexcept = 0;
  virtual uint8_t getNumber(double& out) const noexcept = 0;
  virtual uint8_t getInt(int32_t& out) const noexcept = 0;
  virtual uint8_t getReal(double& out) const noexcept = 0;
  virtual uint8_t getString(std::string& out) const noexcept = 0;
  virtual const char* getCStr() const noexcept = 0;
  virtual YUB_Handler getMethod() const noexcept = 0;
  virtual YUB_IEntry* getObject() const noexcept = 0;
  virtual YUB_IX* getRef() const noexcept = 0;
  virtual YUB_IX* deref() noexcept = 0;
  virtual void* getData() const noexcept = 0;
  virtual uint8_t assign(const YUB_IX* other) noexcept = 0;

protected:
  YUB_IX() = default;
  YUB_IX(const YUB_IX&) = default;
  YUB_IX& operator=(const YUB_IX&) = default;
  ~YUB_IX() = default;
};

// A value holding an object announces it to the library's runtime ("Runtime::incReferCount")
// when it takes it and when it lets it go ("Runtime::decReferCount"); without a runtime
// pointer nothing is announced. New content is always installed before the old content is
// let go, so a value never points at something its own release destroyed.
class YUB_X final : public YUB_IX {
public:
  YUB_X() noexcept {}
  explicit YUB_X(int32_t value) noexcept;
  explicit YUB_X(double value) noexcept;
  explicit YUB_X(float value) noexcept;
  explicit YUB_X(const char* text) noexcept;
  explicit YUB_X(const std::string& text) noexcept;
  explicit YUB_X(YUB_IEntry* object) noexcept;  // announced as setObject does
  YUB_X(const YUB_X& other) noexcept;           // through assign
  YUB_X& operator=(const YUB_X& other) noexcept;
  YUB_X(YUB_X&& other) noexcept;                // takes the content over, nothing announced
  YUB_X& operator=(YUB_X&& other) noexcept;
  ~YUB_X() { clear(); }  // inline: most values that go own nothing

  // The trivial operations are defined here so that code holding a YUB_X (frames, records)
  // gets them inline; through YUB_IX they stay virtual calls. compare stays out of line:
  // it is the key function that places the vtable in value.cpp.
  int compare(const YUB_IX* other) const noexcept override;
  uint8_t isNone() const noexcept override { return tag == YUB_XTag::None; }
  uint8_t isNumber() const noexcept override {
    return tag == YUB_XTag::Int || tag == YUB_XTag::Real;
  }
  uint8_t isInt() const noexcept override { return tag == YUB_XTag::Int; }
  uint8_t isReal() const noexcept override { return tag == YUB_XTag::Real; }
  uint8_t isString() const noexcept override { return tag == YUB_XTag::String; }
  uint8_t isMethod() const noexcept override { return tag == YUB_XTag::Method; }
  uint8_t isObject() const noexcept override { return tag == YUB_XTag::Object; }
  uint8_t isRef() const noexcept override { return tag == YUB_XTag::Ref; }
  uint8_t isData() const noexcept override { return tag == YUB_XTag::Data; }
  // A value that owns nothing is simply reset; texts and objects are let go out of line.
  uint8_t clear() noexcept override {
    if (ownsNothing()) {
      tag = YUB_XTag::None;
      payload.bits = 0;
    } else {
      install(YUB_XTag::None, Payload{.bits = 0});
    }
    return 1;
  }
  // A value that owns nothing is simply overwritten; texts and objects are let go out of
  // line.
  uint8_t setInt(int32_t value) noexcept override {
    Payload p{.bits = 0};
    p.i = value;
    if (!ownsNothing()) return replace(YUB_XTag::Int, p);
    tag = YUB_XTag::Int;
    payload = p;
    return 1;
  }
  uint8_t setReal(double value) noexcept override {
    Payload p{.bits = 0};
    p.r = value;
    if (!ownsNothing()) return replace(YUB_XTag::Real, p);
    tag = YUB_XTag::Real;
    payload = p;
    return 1;
  }
  // A text longer than the one text limit (platform/limits.h) is refused: 0, the value
  // unchanged.
  uint8_t setString(const std::string& text) noexcept override;
  uint8_t setString(const char* text) noexcept override;
  uint8_t setMethod(YUB_Handler handler) noexcept override;
  uint8_t setObject(YUB_IEntry* object) noexcept override;
  uint8_t setRef(YUB_IX* target) noexcept override {
    Payload p{.bits = 0};
    p.ref = target;
    if (!ownsNothing()) return replace(YUB_XTag::Ref, p);
    tag = YUB_XTag::Ref;
    payload = p;
    return 1;
  }
  uint8_t setData(void* data) noexcept override;
  uint8_t getNumber(double& out) const noexcept override {
    if (tag == YUB_XTag::Int) out = payload.i;
    else if (tag == YUB_XTag::Real) out = payload.r;
    else return 0;
    return 1;
  }
  // Ints, the common case, inline; reals and texts convert out of line.
  uint8_t getInt(int32_t& out) const noexcept override {
    if (tag != YUB_XTag::Int) return convertToInt(out);
    out = payload.i;
    return 1;
  }
  uint8_t getReal(double& out) const noexcept override;
  // The number of a value that isInt (intOfInt) or isNumber (realOfNumber) answered for, as
  // getInt and getNumber give it, read without an out-parameter: code that has tested the
  // kind keeps the number in a register.
  int32_t intOfInt() const noexcept { return payload.i; }
  double realOfNumber() const noexcept {
    return tag == YUB_XTag::Int ? static_cast<double>(payload.i) : payload.r;
  }
  uint8_t getString(std::string& out) const noexcept override;
  const char* getCStr() const noexcept override {
    return tag == YUB_XTag::String ? payload.s : nullptr;
  }
  YUB_Handler getMethod() const noexcept override {
    return tag == YUB_XTag::Method ? payload.m : nullptr;
  }
  YUB_IEntry* getObject() const noexcept override {
    return tag == YUB_XTag::Object ? payload.o : nullptr;
  }
  YUB_IX* getRef() const noexcept override { return tag == YUB_XTag::Ref ? payload.ref : nullptr; }
  // A value that is no reference is its own target; chains are followed out of line.
  YUB_IX* deref() noexcept override { return tag == YUB_XTag::Ref ? followRefs() : this; }
  void* getData() const noexcept override { return tag == YUB_XTag::Data ? payload.d : nullptr; }
  uint8_t assign(const YUB_IX* other) noexcept override;

  // Not part of the shared interface (callers that hold a YUB_X only): the text made of
  // first and then second, written as setString would write it, without building the joined
  // text elsewhere first. Either part may lie in this value's own text. 0, the value
  // unchanged, when the joined text would pass the text limit (platform/limits.h), as
  // setString answers 0 for such a text.
  uint8_t setJoinedText(std::string_view first, std::string_view second) noexcept;
  // The runtime counts only the objects it lists, so taking or letting go of one it does
  // not list is announced for nothing. For such an object (one just made, before it is
  // listed; a part of the value's holder that is never listed), setUnlistedObject is
  // setObject without the announcement of the new object (the old content is let go as
  // setObject lets it go), and dropUnlistedObject forgets it without one: the value must
  // hold exactly such an object then.
  uint8_t setUnlistedObject(YUB_IEntry* object) noexcept {
    Payload p{.bits = 0};
    p.o = object;
    if (!ownsNothing()) return replace(YUB_XTag::Object, p);
    tag = YUB_XTag::Object;
    payload = p;
    return 1;
  }
  void dropUnlistedObject() noexcept {
    tag = YUB_XTag::None;
    payload.bits = 0;
  }

  // Longest chain of references deref follows; a longer chain can only be a cycle.
  static constexpr int kMaxDerefHops = 256;

private:
  union Payload {
    int32_t i;
    double r;
    char* s;
    YUB_Handler m;
    YUB_IEntry* o;
    YUB_IX* ref;
    void* d;
    uint64_t bits;
  };

  void install(YUB_XTag tag, Payload payload) noexcept;
  // install, answering 1; out of line so the inline setters stay small.
  uint8_t replace(YUB_XTag tag, Payload payload) noexcept;
  static void letGo(YUB_XTag tag, Payload payload) noexcept;
  uint8_t convertToInt(int32_t& out) const noexcept;
  YUB_IX* followRefs() noexcept;
  uint8_t setText(const char* text, std::size_t len) noexcept;
  // True when the current content owns nothing (no text to free, no object to announce):
  // a plain scalar can then simply be overwritten.
  bool ownsNothing() const noexcept {
    return tag != YUB_XTag::String && tag != YUB_XTag::Object;
  }

  YUB_XTag tag = YUB_XTag::None;
  Payload payload{.bits = 0};
};

// The layout the inline members rely on, the same in every library built from this header:
// the table pointer, the tag, the 8-byte payload.
static_assert(sizeof(YUB_X) == 24 && alignof(YUB_X) == 8);
