// The link pass: special calls, direct binding of named calls, and result temporaries.
#include "script/link.h"

#include <strings.h>

#include "objmodel/named_call.h"
#include "platform/builtin_ops.h"
#include "script/program.h"

namespace script {
namespace {

// Asks the runtime who answers the name; leaves the call unbound when nobody does.
void bindCall(CallLayout& call) noexcept {
  YUB_X name(call.name), entry, handler, answer;
  if (objmodel::sendRuntime("Runtime::getDirectCallInfo", &answer, {&name, &entry, &handler}) != 1)
    return;
  call.directEntry = entry.isObject() ? entry.getObject() : nullptr;
  call.directHandler = handler.isMethod() ? handler.getMethod() : nullptr;
  call.builtinOp = 0;
  if (call.directEntry == nullptr || call.directHandler == nullptr) return;
  const auto op = platform::builtinOperatorOf(reinterpret_cast<const void*>(call.directHandler));
  if (op != platform::BuiltinOperator::None &&
      call.operandCount == platform::builtinOperandCount(op))
    call.builtinOp = static_cast<uint8_t>(op);
}

void markTemporary(tagFUNCINFO& function, int32_t slot) noexcept {
  tagVALUEINFO* v = function.slot(slot);
  if (v && v->kind == SLOT_VALUE && v->storage == VAR_STATIC && v->name.empty()) v->temporary = 1;
}

}  // namespace

bool linkFunction(tagFUNCINFO& function, platform::LongWork* work) noexcept {
  std::size_t done = 0;
  for (const auto& ins : function.code) {
    if (work != nullptr && ++done % platform::kChunkTokens == 0 && work->stopBetweenChunks())
      return false;
    if (!ins || ins->kind != INS_CALL) continue;
    CallLayout& call = ins->call;
    markTemporary(function, call.resultSlot);
    if (call.objectSlot >= 0) {
      if (call.operandCount == 1 && call.name == "getPtr") call.special = SPECIAL_GETPTR;
      else if (call.operandCount == 1 && call.name == "push") call.special = SPECIAL_PUSH;
      continue;
    }
    if (strcasecmp(call.name.c_str(), "Util::runtimeInclude") == 0) {
      call.special = SPECIAL_INCLUDE;
    } else if (strcasecmp(call.name.c_str(), "Util::newClass") == 0) {
      call.special = SPECIAL_NEWCLASS;
    } else {
      bindCall(call);
    }
  }
  return true;
}

bool linkProgram(tagFUNCINFO* main, tagFUNCTABLE* functions, platform::LongWork* work) noexcept {
  if (main && !linkFunction(*main, work)) return false;
  if (!functions) return true;
  for (const auto& f : functions->functions)
    if (f && !linkFunction(*f, work)) return false;
  return true;
}

}  // namespace script
