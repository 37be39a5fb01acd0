// Calls and commands: the callee is resolved to a call name (and, for "->", an object slot),
// then one call instruction is appended, with a result temporary for a call expression and
// none for a command.
#include "objmodel/named_call.h"
#include "script/compiler.h"

namespace script {

namespace {

// The int in unit `index` of a callee constant's container.
std::optional<int32_t> calleePart(YUB_IEntry* container, int32_t index) {
  YUB_X at(index), part;
  int32_t out = 0;
  if (objmodel::sendCall(container, "get", &part, {&at}) != 1 || !part.getInt(out))
    return std::nullopt;
  return out;
}

}  // namespace

std::optional<MyScriptCompiler::Callee> MyScriptCompiler::resolveCallee(int32_t callee) const {
  const tagFUNCINFO& f = current();
  const tagVALUEINFO* v = f.slot(callee);
  if (!v) return std::nullopt;
  // A name entry is a name whatever value it holds: a member access of the same identifier
  // stores its text there.
  if (v->kind == SLOT_NAME) {
    if (v->name.find("::") != std::string::npos) return Callee{-1, v->name};
    return Callee{-1, "Util::" + v->name};
  }
  YUB_IEntry* container = v->value.getObject();
  if (!v->value.isObject() || !container) return std::nullopt;
  YUB_X size;
  int32_t units = 0;
  if (objmodel::sendCall(container, "getSize", &size) != 1 || !size.getInt(units) || units < 2)
    return std::nullopt;
  const auto object = calleePart(container, 0);
  const auto method = calleePart(container, 1);
  if (!object || !method || !f.slot(*object) || !f.slot(*method)) return std::nullopt;
  // The method name is sent as written: never prefixed, never split at "::".
  return Callee{*object, f.slot(*method)->name};
}

int32_t MyScriptCompiler::onCallExpr(int32_t callee, SlotList args) {
  const auto target = resolveCallee(callee);
  if (!target) return -1;
  const int32_t temp = newTemp();
  appendInstruction(instructionCount(),
                    tagINSTRUCTION::makeCall(target->objectSlot, target->name, args, temp));
  return temp;
}

void MyScriptCompiler::onCallStmt(int32_t callee, SlotList args) {
  const auto target = resolveCallee(callee);
  if (!target) return;
  appendInstruction(instructionCount(),
                    tagINSTRUCTION::makeCall(target->objectSlot, target->name, args, -1));
}

}  // namespace script
