// The link pass: special calls, direct binding of named calls, and result temporaries.
#include "script/link.h"

#include <strings.h>

#include <algorithm>
#include <atomic>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "objmodel/named_call.h"
#include "platform/builtin_ops.h"
#include "script/program.h"

namespace script {
namespace {

// -1: not read from the environment yet; else 0 or 1 (see operatorCallsOnly).
std::atomic<int> operatorCalls{-1};

bool logicOrCompound(platform::BuiltinOperator op) noexcept {
  using platform::BuiltinOperator;
  switch (op) {
    case BuiltinOperator::And:
    case BuiltinOperator::Or:
    case BuiltinOperator::Not:
    case BuiltinOperator::AddAssign:
    case BuiltinOperator::SubAssign:
    case BuiltinOperator::MulAssign:
    case BuiltinOperator::DivAssign:
      return true;
    default:
      return false;
  }
}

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
  if (op != platform::BuiltinOperator::None && !(logicOrCompound(op) && operatorCallsOnly()) &&
      call.operandCount == platform::builtinOperandCount(op))
    call.builtinOp = static_cast<uint8_t>(op);
}

void markTemporary(tagFUNCINFO& function, int32_t slot) noexcept {
  tagVALUEINFO* v = function.slot(slot);
  if (v && v->kind == SLOT_VALUE && v->storage == VAR_STATIC && v->name.empty()) v->temporary = 1;
}

bool isTemporary(const tagFUNCINFO& function, int32_t slot) noexcept {
  const tagVALUEINFO* v = function.slot(slot);
  return v != nullptr && v->kind == SLOT_VALUE && v->storage == VAR_STATIC && v->temporary;
}

// Whether the operand only reads its value: the operands of the runtime's operators that
// compute a result (and the value an assignment copies), and of the other operators the
// compiler names, when the link pass bound them to the runtime. Any other call may write into
// an argument.
bool readsOnly(const CallLayout& call, int32_t k) noexcept {
  using platform::BuiltinOperator;
  switch (static_cast<BuiltinOperator>(call.builtinOp)) {
    case BuiltinOperator::None:
      break;
    case BuiltinOperator::Assign:
      return k == 0;
    default:  // ++, -- and the compound assignments write their first operand
      return !platform::builtinWritesOperand(static_cast<BuiltinOperator>(call.builtinOp));
  }
  if (call.directHandler == nullptr || call.objectSlot >= 0) return false;
  for (const char* name : {"Util::and", "Util::or", "Util::not", "Util::pow", "Util::F"})
    if (call.name == name) return true;
  return false;
}

bool isConstant(const tagFUNCINFO& function, int32_t slot) noexcept {
  const tagVALUEINFO* v = function.slot(slot);
  if (v == nullptr) return false;
  if (v->kind != SLOT_VALUE) return true;  // a name entry's own value
  return v->storage == VAR_STATIC && !v->temporary && v->name.empty();
}

// The operands that are constants, for every call of the function, and the parameters it
// may write (tagFUNCINFO::writtenParams). Runs after every call is bound and every result
// marked.
void markWrites(tagFUNCINFO& function) noexcept {
  const auto count = static_cast<std::size_t>(function.slotCount());
  std::vector<bool> written(count, false);
  bool byName = false;  // code that may reach any variable by its name
  auto mark = [&](int32_t slot) {
    if (slot >= 0 && static_cast<std::size_t>(slot) < count) written[static_cast<std::size_t>(slot)] = true;
  };
  for (const auto& ins : function.code) {
    if (!ins) continue;
    if (ins->kind == INS_DATABLOCK) byName = true;
    if (ins->kind != INS_CALL) continue;
    CallLayout& call = ins->call;
    if (call.special == SPECIAL_INCLUDE) byName = true;
    mark(call.resultSlot);
    mark(call.objectSlot);
    call.constantOperands = 0;
    const int32_t operands = std::min<int32_t>(call.operandCount, kMaxOperands);
    for (int32_t k = 0; k < operands; ++k) {
      if (isConstant(function, call.operands[k])) call.constantOperands |= uint16_t(1u << k);
      if (!readsOnly(call, k)) mark(call.operands[k]);
    }
  }
  function.writtenParams = 0;
  const int32_t params = std::min<int32_t>(function.paramCount, kMaxOperands);
  // A method's "$this" is bound to the instance the runner hands it, never to a constant.
  const bool method = function.name.find('@') != std::string::npos;
  for (int32_t i = method ? 1 : 0; i < params; ++i) {
    const int32_t p = function.params[i];
    const tagVALUEINFO* v = function.slot(p);
    // A parameter also declared static or extern is never written through its binding.
    if (v == nullptr || v->kind != SLOT_VALUE || v->storage != VAR_LOCAL) continue;
    if (byName || written[static_cast<std::size_t>(p)]) function.writtenParams |= uint16_t(1u << i);
  }
}

}  // namespace

bool operatorCallsOnly() noexcept {
  int on = operatorCalls.load(std::memory_order_relaxed);
  if (on < 0) {
    const char* value = std::getenv("YUB_SCRIPT_OPERATOR_CALLS");
    on = value != nullptr && std::strcmp(value, "1") == 0 ? 1 : 0;
    operatorCalls.store(on, std::memory_order_relaxed);
  }
  return on == 1;
}

void setOperatorCallsOnly(bool on) noexcept { operatorCalls.store(on ? 1 : 0, std::memory_order_relaxed); }

bool linkFunction(tagFUNCINFO& function, platform::LongWork* work) noexcept {
  for (const auto& ins : function.code) {
    if (work != nullptr && work->step()) return false;
    if (!ins || ins->kind != INS_CALL) continue;
    CallLayout& call = ins->call;
    markTemporary(function, call.resultSlot);
    // The runner's own calls write their result only when they answer.
    call.resultTemporary = isTemporary(function, call.resultSlot) ? 1 : 0;
    if (call.objectSlot >= 0) {
      if (call.operandCount == 1 && call.name == "getPtr") call.special = SPECIAL_GETPTR;
      else if (call.operandCount == 1 && call.name == "push") call.special = SPECIAL_PUSH;
      continue;
    }
    if (strcasecmp(call.name.c_str(), "Util::runtimeInclude") == 0) {
      call.special = SPECIAL_INCLUDE;
      call.resultTemporary = 0;
    } else if (strcasecmp(call.name.c_str(), "Util::newClass") == 0) {
      call.special = SPECIAL_NEWCLASS;
      call.resultTemporary = 0;
    } else {
      bindCall(call);
    }
  }
  markWrites(function);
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
