// The argument and result conventions every pixel-image and GDI+ script-object handler
// follows: exact argument counts checked first, numbers read with the value's own readers
// (ints rounded, texts parsed), results written only when the record carries a result value,
// and new objects obtained through the module's own "GDI::" names so that the factory
// registers them in the runtime's life-cycle list.
#pragma once
#include <cstdint>
#include <string>

#include "objmodel/abi.h"
#include "objmodel/named_call.h"
#include "objmodel/value.h"

namespace graphics {

// Exactly count arguments, every one present.
inline bool argsAre(const YUB_CallRecord* r, uint16_t count) noexcept {
  return objmodel::argcIs(r, count) && objmodel::argsPresent(r);
}
// Between low and high arguments (both included), every one present.
inline bool argsWithin(const YUB_CallRecord* r, uint16_t low, uint16_t high) noexcept {
  return r->argc >= low && r->argc <= high && objmodel::argsPresent(r);
}

// Argument readers: true with the value read; false (out unchanged) when the argument cannot
// be read as that kind. References are followed first.
bool intArg(const YUB_CallRecord* r, int index, int32_t& out) noexcept;
bool realArg(const YUB_CallRecord* r, int index, double& out) noexcept;
bool textArg(const YUB_CallRecord* r, int index, std::string& out) noexcept;
// The object the argument holds; null for any other value.
YUB_IEntry* objectArg(const YUB_CallRecord* r, int index) noexcept;

// True when the object answers the named call (no argument) with 1 and the int 1 as its
// result: how "isColor", "isBrush" and "isFont" are asked.
bool answersOne(YUB_IEntry* object, const char* name) noexcept;
// True when the object answers "isType" (word) with 1 and the int 1.
bool saysType(YUB_IEntry* object, const char* word) noexcept;

// The number an object's "get" (name) answers; false when the call fails or the answer is
// no number.
bool numberMember(YUB_IEntry* object, const char* name, double& out) noexcept;

// Result writers; nothing happens without a result value.
inline void putInt(YUB_CallRecord* r, int32_t value) noexcept {
  if (r->result != nullptr) r->result->setInt(value);
}
inline void putReal(YUB_CallRecord* r, double value) noexcept {
  if (r->result != nullptr) r->result->setReal(value);
}
inline void putText(YUB_CallRecord* r, const char* text) noexcept {
  if (r->result != nullptr) r->result->setString(text);
}

// Sends name (a "GDI::" factory, no argument) through the runtime into out. The factory
// registers what it makes, so out holds the object counted once; out stays none when there
// is no runtime or the factory failed. Answers the call's byte.
uint8_t obtainNew(const char* name, YUB_X& out) noexcept;
// Hands a new object to the caller: r's result takes it (assign) and made lets its own
// reference go, so the result holds the only one. Without a result value only made lets go.
void giveResult(YUB_CallRecord* r, YUB_X& made) noexcept;

// Stores a new object into out and enters it into the runtime's life-cycle list (count 1),
// so that "delete" reaches it when its last reference goes. Without a runtime it is stored
// uncounted.
void handOut(YUB_IEntry* object, YUB_X& out) noexcept;

// "delete" of a script object of class T: the shared end of objects made for scripts
// (objmodel::ScriptObject). A listed object ends (no longer live here, answering nothing) and
// keeps its memory for the values that still hold it; an unlisted one is destroyed.
template <class T>
uint8_t deleteScriptObject(YUB_IEntry* self, YUB_CallRecord* r) noexcept {
  return static_cast<T*>(self)->answerDelete(r);
}

}  // namespace graphics
