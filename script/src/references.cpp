// References: members and elements become "getPtr" method calls whose result is a reference
// into the object, slices become utility calls, "->" builds a callee constant; `static` and
// `extern` change a slot's storage.
#include <initializer_list>

#include "objmodel/named_call.h"
#include "objmodel/stubs.h"
#include "script/compiler.h"

namespace script {

int32_t MyScriptCompiler::onMember(int32_t ref, int32_t name) {
  if (!validSlot(ref)) return -1;
  const int32_t temp = newTemp();
  tagVALUEINFO* entry = current().slot(name);
  if (!entry) return -1;
  // The name entry holds its own text so that it can be passed as the argument. Callees
  // resolve name entries by kind, so this value never changes what a call of the same
  // identifier means.
  entry->value.setString(entry->name);
  const int32_t operands[] = {name};
  appendInstruction(instructionCount(), tagINSTRUCTION::makeCall(ref, "getPtr", operands, temp));
  return temp;
}

int32_t MyScriptCompiler::onIndex(int32_t ref, int32_t index) {
  if (!validSlot(ref)) return -1;
  const int32_t temp = newTemp();
  const int32_t operands[] = {index};
  appendInstruction(instructionCount(), tagINSTRUCTION::makeCall(ref, "getPtr", operands, temp));
  return temp;
}

// A slice is a new value made by the utility module, not a reference into the object.
int32_t MyScriptCompiler::newSubscript(int32_t ref, const char* name,
                                       std::initializer_list<int32_t> operands) {
  if (!validSlot(ref)) return -1;
  const int32_t temp = newTemp();
  appendInstruction(instructionCount(), tagINSTRUCTION::makeCall(-1, name, operands, temp));
  return temp;
}

int32_t MyScriptCompiler::onSlice(int32_t ref, int32_t from, int32_t to) {
  return newSubscript(ref, "Util::getSubset", {ref, from, to});
}

int32_t MyScriptCompiler::onSliceLeft(int32_t ref, int32_t to) {
  return newSubscript(ref, "Util::getLeft", {ref, to});
}

int32_t MyScriptCompiler::onSliceFrom(int32_t ref, int32_t from) {
  return newSubscript(ref, "Util::getRightFrom", {ref, from});
}

// The callee constant: a container of two ints, the object's slot and the method name's slot,
// made through the runtime. Without a runtime the slot holds no object and every call through
// it is dropped.
int32_t MyScriptCompiler::onArrow(int32_t ref, int32_t name) {
  if (!validSlot(ref) || !validSlot(name)) return -1;
  YUB_X callee;
  objmodel::sendUtil_newObject(&callee);
  if (YUB_IEntry* container = callee.getObject()) {
    YUB_X objectSlot(ref), nameSlot(name);
    objmodel::sendCall(container, "add", nullptr, {&objectSlot});
    objmodel::sendCall(container, "add", nullptr, {&nameSlot});
  }
  return newConstant(callee);
}

int32_t MyScriptCompiler::onStatic(int32_t ref) {
  if (tagVALUEINFO* v = current().slot(ref)) v->storage = VAR_STATIC;
  return ref;
}

int32_t MyScriptCompiler::onExtern(int32_t ref) {
  if (tagVALUEINFO* v = current().slot(ref)) v->storage = VAR_EXTERN;
  return ref;
}

}  // namespace script
