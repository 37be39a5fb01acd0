// Argument readers, result hand-over and the life-cycle calls shared by the graphics objects.
#include "scada/graphics/args.h"

#include "objmodel/stubs.h"

namespace graphics {

// Reads argument index through deref(); true only when getInt answers 1. index is not checked
// against the argument count.
bool intArg(const YUB_CallRecord* r, int index, int32_t& out) noexcept {
  return r->argv[index]->deref()->getInt(out) == 1;
}

bool realArg(const YUB_CallRecord* r, int index, double& out) noexcept {
  return r->argv[index]->deref()->getReal(out) == 1;
}

bool textArg(const YUB_CallRecord* r, int index, std::string& out) noexcept {
  return r->argv[index]->deref()->getString(out) == 1;
}

YUB_IEntry* objectArg(const YUB_CallRecord* r, int index) noexcept {
  YUB_IX* held = r->argv[index]->deref();
  return held->isObject() ? held->getObject() : nullptr;
}

// True only for an int answer equal to 1 from a call that returned 1; a null object, a failed call
// or a real 1.0 all give false.
bool answersOne(YUB_IEntry* object, const char* name) noexcept {
  YUB_X answer;
  int32_t value = 0;
  return object != nullptr && objmodel::sendCall(object, name, &answer) == 1 &&
         answer.deref()->isInt() && answer.deref()->getInt(value) && value == 1;
}

// Asks the object's "get" for the key name; an int or a real both count, anything else gives
// false.
bool numberMember(YUB_IEntry* object, const char* name, double& out) noexcept {
  YUB_X key(name), value;
  if (objmodel::sendCall(object, "get", &value, {&key}) != 1) return false;
  YUB_IX* held = value.deref();
  return held->isNumber() && held->getNumber(out);
}

bool saysType(YUB_IEntry* object, const char* word) noexcept {
  YUB_X answer, text(word);
  int32_t value = 0;
  return object != nullptr && objmodel::sendCall(object, "isType", &answer, {&text}) == 1 &&
         answer.deref()->isInt() && answer.deref()->getInt(value) && value == 1;
}

uint8_t obtainNew(const char* name, YUB_X& out) noexcept {
  return objmodel::sendRuntime(name, &out);
}

// made is cleared even when the call has no result, so the local never keeps the object.
void giveResult(YUB_CallRecord* r, YUB_X& made) noexcept {
  if (r->result != nullptr) r->result->assign(&made);
  made.clear();
}

// Without a runtime entry the object is only stored, not entered into the life-cycle list.
void handOut(YUB_IEntry* object, YUB_X& out) noexcept {
  out.setObject(object);
  if (objmodel::runtimeEntry() != nullptr) objmodel::sendRuntime_putObjIntoLC(&out);
}

}  // namespace graphics
