// The instruction loop's own paths for the commonest method calls on a container: an
// element or member reference ("getPtr", `$a[$i]` and `$p.x`) and "push". They answer only
// for a plain container (YUB_Container::plain) or a class instance of this library, and the
// operand kinds below, exactly as the container's own handler would; everything else is left
// to the named call.
#pragma once
#include "class_object.h"
#include "frame.h"
#include "objmodel/container.h"
#include "script/program.h"

namespace script {

// The value a reference leads to, as deref gives it. One hop, the common case (a parameter
// bound to its argument), is followed here; longer chains out of line. Every value of the
// system is a YUB_X; a reference only ever points at one.
[[gnu::always_inline]] inline YUB_X* target(YUB_X* v) noexcept {
  if (!v->isRef()) [[likely]] return v;
  auto* next = static_cast<YUB_X*>(v->getRef());
  if (next != nullptr && !next->isRef()) [[likely]] return next;
  return static_cast<YUB_X*>(v->deref());
}

// The container an element path answers for: the object a value holds (references
// followed) when it is a class instance of this library in units mode or a plain container;
// null for anything else, which takes the named call.
[[gnu::always_inline]] inline YUB_Container* elementContainer(YUB_X* object) noexcept {
  YUB_X* held = target(object);
  if (!held->isObject()) return nullptr;  // the named path first makes it an object
  YUB_IEntry* entry = held->getObject();
  // A class instance answers the container's own names before its class's methods, so
  // the same paths serve its members. It is asked first: its test is one comparison of type
  // records by address, as is a plain container's for the records met before.
  if (ScriptClassObject* instance = ScriptClassObject::instanceOf(entry)) {
    if (instance->ended() || instance->isByteBuffer()) return nullptr;
    return instance;
  }
  return YUB_Container::plain(entry);
}

// "getPtr" on the container with the operand as key, into a result slot that owns nothing
// (one that owns a text or an object lets the handler release it in its own order): true,
// the result referring to the element, when answered here; false, nothing changed, else.
[[gnu::always_inline]] inline bool answerGetPtr(YUB_Container* container, YUB_X* operand,
                                                YUB_X* result) noexcept {
  if (result->isString() || result->isObject()) return false;
  YUB_X* element = nullptr;
  if (operand->isInt()) {
    int32_t index = 0;
    operand->getInt(index);
    element = container->elementAt(index);
  } else if (operand->isString()) {
    element = container->memberNamed(operand->getCStr());
  }
  if (element == nullptr) return false;
  result->setRef(element);
  return true;
}

// True when the call was answered here; false when it must go through the named call
// (nothing has been changed then).
[[gnu::always_inline]] inline bool answerElementCall(ScriptFrame& frame,
                                                     const CallLayout& call) noexcept {
  YUB_X* object = frame.slotValue(call.objectSlot);
  YUB_X* operand = frame.slotValue(call.operands[0]);
  if (object == nullptr || operand == nullptr) return false;
  YUB_Container* container = elementContainer(object);
  if (container == nullptr) return false;
  operand = target(operand);
  if (call.special == SPECIAL_PUSH) {
    // A refused append (the element limit, memory) is left to the named call, which tries
    // once more and answers 0.
    return container->appendUnit(operand) != 0;
  }
  // "getPtr": the result must be a plain reference slot.
  if (call.resultSlot < 0) return false;
  YUB_X* result = frame.slotValue(call.resultSlot);
  return result != nullptr && answerGetPtr(container, operand, result);
}

}  // namespace script
