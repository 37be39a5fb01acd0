// The instruction loop: control instructions, the call instruction's dispatch, and calling a
// script function with its parameters bound by reference.
//
// Control flow runs flat: a branch or loop body is entered by going on at its first
// instruction, and when it ends control simply goes on after it, or wherever a jump in it
// leads. Iteration and branching therefore never deepen the native stack; only script calls
// nest.
#include <atomic>
#include <cassert>
#include <cstdint>
#include <new>
#include <string>
#include <type_traits>
#include <vector>

#include "class_object.h"
#include "element_paths.h"
#include "frame.h"
#include "inline_operators.h"
#include "objmodel/named_call.h"
#include "objmodel/stubs.h"
#include "platform/debug.h"
#include "platform/ospath.h"
#include "platform/script_lock.h"
#include "platform/script_watch.h"
#include "platform/thread_stop.h"
#include "quiet_points.h"
#include "steps.h"
#include "script/runner.h"

namespace script {
namespace {

// slotValue for the instruction loop, with the frame's bound slots held in registers.
// kChecked: the frame's code names only bound slots (ScriptFrame::slotsChecked), so the
// slots the loop resolves itself need no range check.
template <bool kChecked>
struct SlotView {
  YUB_X* const* values;
  uint32_t bound;
  ScriptFrame* frame;

  explicit SlotView(ScriptFrame& f) noexcept
      : values(f.boundValues()), bound(f.boundSlotCount()), frame(&f) {}
  [[gnu::always_inline]] YUB_X* operator()(int32_t slot) const noexcept {
    assert(!kChecked || static_cast<uint32_t>(slot) < bound);
    if (kChecked || static_cast<uint32_t>(slot) < bound)
      if (YUB_X* v = values[static_cast<uint32_t>(slot)]) [[likely]] return v;
    return frame->slotValue(slot);
  }
};

// ScriptFrame::bindArguments for the frame of a call the caller's instruction loop makes,
// on the binding directBinding gave: argument k is the caller's value in slot operands[k]
// (callerValues: its bound values), followed to the end of its references. False when an
// argument's slot is not resolved yet (the frame is then abandoned and the call made the
// general way): the binding's parameters may then be bound in part, which no one reads
// before the next frame on the binding binds them again. (The arguments lie in the caller's
// frames or the program's storage, never in the cells of the new frame's level: binding one
// argument cannot change what the next one is.)
[[gnu::noinline]] bool bindOperandsUneven(ScriptFrame& frame, FrameStorage& store,
                                          const tagFUNCINFO& fn, YUB_X* const* callerValues,
                                          const int32_t* operands, uint16_t argc) noexcept;
[[gnu::always_inline]] inline bool bindOperands(ScriptFrame& frame, FrameStorage& store,
                                                const tagFUNCINFO& fn, YUB_X* const* callerValues,
                                                const int32_t* operands, uint16_t argc) noexcept {
  assert(store.directCalls && store.plannedFunction == &fn);
  const int32_t count = fn.paramCount;
  if (count != argc) [[unlikely]]
    return bindOperandsUneven(frame, store, fn, callerValues, operands, argc);
  YUB_X** const values = store.values.data();
  YUB_X* const cells = store.cells.data();
  for (int32_t i = 0; i < count; ++i) {
    YUB_X* v = callerValues[operands[i]];
    if (v == nullptr) [[unlikely]]
      return false;
    v = target(v);
    const auto slot = static_cast<uint32_t>(fn.params[i]);
    cells[slot].setRef(v);
    values[slot] = v;
  }
  return true;
}

// bindOperands for a call that passes more or fewer arguments than the function has
// parameters (a function called directly has at most kMaxOperands): the arguments past the
// parameters are resolved all the same, as the general call resolves them, and the
// parameters past the arguments are none, in their cells.
[[gnu::noinline]] bool bindOperandsUneven(ScriptFrame& frame, FrameStorage& store,
                                          const tagFUNCINFO& fn, YUB_X* const* callerValues,
                                          const int32_t* operands, uint16_t argc) noexcept {
  if (argc > kMaxOperands) return false;  // no direct count
  YUB_X** const values = store.values.data();
  YUB_X* const cells = store.cells.data();
  const int32_t count = fn.paramCount;
  const int32_t bound = count < argc ? count : argc;
  for (int32_t i = 0; i < bound; ++i) {
    YUB_X* v = callerValues[operands[i]];
    if (v == nullptr) return false;
    v = target(v);
    const auto slot = static_cast<uint32_t>(fn.params[i]);
    cells[slot].setRef(v);
    values[slot] = v;
  }
  for (int32_t i = bound; i < argc; ++i)
    if (callerValues[operands[i]] == nullptr) return false;
  for (int32_t i = bound; i < count; ++i) {
    const auto slot = static_cast<uint32_t>(fn.params[i]);
    cells[slot].clear();
    values[slot] = &cells[slot];
  }
  if (bound < count) frame.markCellParameters();
  return true;
}

// What inline_ops::evaluate answers for an arithmetic or comparison operator on two reals,
// without its operand record: false (nothing written) where evaluate leaves the call to the
// handler (a zero divisor, Mod, a result that owns something) or an operand is no real, so
// that evaluate then decides (an int and a real among them).
//
// Out of the loop's body: inline, its registers pushed the int steps' own values (the step
// table among them) out to the stack, which cost the int steps more than the call costs the
// real ones; and in a build with the address sanitizer every local whose address is taken
// keeps a slot of its own in the loop's frame, whose size bounds how deep script calls nest.
template <platform::BuiltinOperator kOp>
[[gnu::noinline]] bool answerReals(YUB_X* r, const YUB_X* a, const YUB_X* b) noexcept {
  using platform::BuiltinOperator;
  double x = 0.0, y = 0.0;
  if (!a->isReal() || !b->isReal() || r->isString() || r->isObject()) return false;
  a->getNumber(x);
  b->getNumber(y);
  if constexpr (kOp == BuiltinOperator::Add) {
    inline_ops::putReal(r, x + y);
  } else if constexpr (kOp == BuiltinOperator::Sub) {
    inline_ops::putReal(r, x - y);
  } else if constexpr (kOp == BuiltinOperator::Mul) {
    inline_ops::putReal(r, x * y);
  } else if constexpr (kOp == BuiltinOperator::Div) {
    if (y == 0.0) return false;
    inline_ops::putReal(r, x / y);
  } else if constexpr (kOp == BuiltinOperator::Equal) {
    inline_ops::putInt(r, x == y);
  } else if constexpr (kOp == BuiltinOperator::NotEqual) {
    inline_ops::putInt(r, x != y);
  } else if constexpr (kOp == BuiltinOperator::Less) {
    inline_ops::putInt(r, x < y);
  } else if constexpr (kOp == BuiltinOperator::LessEqual) {
    inline_ops::putInt(r, x <= y);
  } else if constexpr (kOp == BuiltinOperator::Greater) {
    inline_ops::putInt(r, x > y);
  } else if constexpr (kOp == BuiltinOperator::GreaterEqual) {
    inline_ops::putInt(r, x >= y);
  } else {
    return false;  // Mod takes ints only
  }
  return true;
}

// A condition is true when its value, references followed, reads as a non-zero int: none,
// objects, methods and data are false; a real is rounded, a string read as its leading
// number.
// A value other than an int read as a condition: out of line, so that the int read by
// reference takes no slot in the loop's frame.
[[gnu::noinline]] bool convertsToTrue(const YUB_X* v) noexcept {
  int32_t n = 0;
  return v->getInt(n) && n != 0;
}
[[gnu::always_inline]] inline bool isTrue(const YUB_X* v) noexcept {
  if (v->isInt()) [[likely]] return v->intOfInt() != 0;
  return convertsToTrue(v);
}

template <bool kChecked>
inline bool truth(const SlotView<kChecked>& slots, int32_t slot) noexcept {
  YUB_X* v = slots(slot);
  if (v == nullptr) return false;
  return isTrue(target(v));
}

// Where control goes when a range [start, end) is entered from pc: its first instruction;
// its end when it is empty; the next instruction when the range is malformed.
int32_t enterRange(int32_t pc, int32_t start, int32_t end) noexcept {
  if (start < 0 || end < start) return pc + 1;
  return start;
}

// A call bound to one of the runtime's own operators (one or two operands, as the link
// pass binds them): operands and result are resolved in the order the call instruction
// resolves them, number operands are answered here, and anything else goes to the bound
// handler with the same record the call instruction would build.
// Answers what the operator answered (1 when it was answered here).
// pc: the call's position, the frame's call in progress while a handler runs (a handler may
// run script code: a text joined through a replaced "Util::toString").
template <bool kChecked>
[[gnu::always_inline]] inline uint8_t runOperator(const SlotView<kChecked>& slots,
                                                  CallLayout& call, int32_t pc) noexcept {
  YUB_X* result = call.resultSlot >= 0 ? slots(call.resultSlot) : nullptr;
  const int count = call.operandCount;
  YUB_X* a = slots(call.operands[0]);
  a = a != nullptr ? target(a) : slots.frame->blank(0);
  YUB_X* b = nullptr;
  if (count > 1) {
    b = slots(call.operands[1]);
    b = b != nullptr ? target(b) : slots.frame->blank(1);
  }
  if (inline_ops::evaluate(call.builtinOp, result, a, b) != inline_ops::kHandler) [[likely]]
    return 1;
  YUB_CallRecord record;
  record.name = call.name.c_str();
  record.result = result;
  record.argc = static_cast<uint16_t>(count);
  record.argv[0] = a;
  record.argv[1] = b;
  slots.frame->pc = pc;
  const uint8_t answer = call.directHandler(call.directEntry, &record);
  slots.frame->followContext();
  return answer;
}

// After a call answered 0 (refused it) without writing its result: a refused call gives
// nothing, so its result temporary is none. What the temporary held is no value of this
// call's: an earlier pass's result of the same call in a loop, or (for an operator, whose
// temporary may share its cell, see shared_cells.h) another temporary's. A variable named as
// the result keeps its value. (A call other than an operator or a script function starts
// from a fresh temporary instead, see execCall: a handler may write its result and refuse.)
void refusedResult(ScriptFrame& frame, const CallLayout& call) noexcept {
  if (const tagVALUEINFO* r = frame.function->slot(call.resultSlot);
      r != nullptr && r->kind == SLOT_VALUE && r->storage == VAR_STATIC && r->temporary)
    if (YUB_X* result = frame.slotValue(call.resultSlot)) result->clear();
}

// After the operator at pc answered 0: where the frame goes on. A refused operator gives
// nothing (refusedResult); a variable it writes (`$s += 'y'`) keeps its value. The
// assignment of a refused join's temporary right after it (`$s = $s + 'y'`) is skipped, so
// the target keeps its value too. Any other refusal goes on as before.
int32_t afterRefusedOperator(ScriptFrame& frame, const CallLayout& op, int32_t pc) noexcept {
  refusedResult(frame, op);
  if (op.builtinOp != static_cast<uint8_t>(platform::BuiltinOperator::Add) ||
      op.resultSlot < 0 || op.operandCount != 2)
    return pc + 1;
  YUB_X* a = frame.slotValue(op.operands[0]);
  YUB_X* b = frame.slotValue(op.operands[1]);
  if (a == nullptr || b == nullptr) return pc + 1;
  a = target(a);
  b = target(b);
  const bool join = (a->isString() && (b->isString() || b->isNumber())) ||
                    (a->isNumber() && b->isString());
  const auto next = static_cast<std::size_t>(pc) + 1;
  if (!join || next >= frame.function->code.size()) return pc + 1;
  const tagINSTRUCTION* ins = frame.function->code[next].get();
  const bool assignsIt = ins != nullptr && ins->kind == INS_CALL &&
                         ins->call.objectSlot < 0 && ins->call.operandCount == 2 &&
                         ins->call.operands[0] == op.resultSlot &&
                         ins->call.name == "Util::=";
  return assignsIt ? pc + 2 : pc + 1;
}

// Whether the argument is a constant of the code that makes the call: one of the constant
// operands (CallLayout::constantOperands) of the call in progress in the frame the callee's
// frame was made under (the caller's, or the frame whose call reached a native that makes
// the call: a class's method or constructor, a host's call). A call's record holds its
// operands' values themselves, and a constant's value is its slot record's own.
bool constantArgument(const ScriptFrame* from, const YUB_X* arg) noexcept {
  if (from == nullptr || from->function == nullptr || from->pc < 0) return false;
  const auto& code = from->function->code;
  if (static_cast<std::size_t>(from->pc) >= code.size()) return false;
  const tagINSTRUCTION* ins = code[static_cast<std::size_t>(from->pc)].get();
  if (ins == nullptr || ins->kind != INS_CALL) return false;
  const CallLayout& call = ins->call;
  for (uint32_t mask = call.constantOperands; mask != 0; mask &= mask - 1) {
    const int k = __builtin_ctz(mask);
    const tagVALUEINFO* v = from->function->slot(call.operands[k]);
    if (v != nullptr && &v->value == arg) return true;
  }
  return false;
}

// Makes the value an object unless it already holds one: a method call on a variable that
// holds none, a number or a text first turns it into an empty container.
YUB_IEntry* assureObjectValue(YUB_X* value) noexcept {
  YUB_IX* target = value->deref();
  if (target->isObject() && target->getObject() != nullptr) return target->getObject();
  objmodel::sendUtil_assureObject(static_cast<YUB_X*>(target));
  return target->isObject() ? target->getObject() : nullptr;
}

// The call record's arguments: argv[i] for each of the call's first count operands, the
// value itself (followed to the end of its references, never a reference: a handler that
// writes into an argument writes into the variable or slot it came from), or the frame's
// blank for an operand that denotes none. The one place every call record is filled from,
// inlined into each caller so that it costs what the callers' own loops cost.
[[gnu::always_inline]] inline void gatherArguments(ScriptFrame& frame, const CallLayout& call,
                                                   uint16_t count, YUB_X** argv) noexcept {
  for (uint16_t i = 0; i < count; ++i) {
    YUB_X* v = frame.slotValue(call.operands[i]);
    argv[i] = v != nullptr ? target(v) : frame.blank(i);
  }
}

}  // namespace

// One call instruction: operands and result are resolved once, then the call goes to its
// target. Inlined into the loop; everything but a bound call goes through dispatchCall.
[[gnu::always_inline]] inline uint8_t MyScriptRunner::execCall(ScriptFrame& frame,
                                                               CallLayout& call,
                                                               bool elements) noexcept {
  if (elements && call.special >= SPECIAL_GETPTR && answerElementCall(frame, call)) return 1;
  const auto argc = static_cast<uint16_t>(call.operandCount);
  if (argc > YUB_MAX_ARGS) return 0;
  YUB_CallRecord record;
  record.name = call.name.c_str();
  record.result = call.resultSlot >= 0 ? frame.slotValue(call.resultSlot) : nullptr;
  // The call starts from a fresh temporary, as on its first pass: a call that refuses gives
  // none (or what it wrote before refusing), never an earlier pass's value.
  if (call.resultTemporary && record.result != nullptr && !record.result->isNone())
    record.result->clear();
  record.argc = argc;
  gatherArguments(frame, call, argc, record.argv);
  if (call.directHandler != nullptr && call.directEntry != nullptr && call.objectSlot < 0)
    [[likely]] return call.directHandler(call.directEntry, &record);
  return dispatchCall(frame, call, &record);
}

// The returned value itself, not a reference: a returned parameter may refer to a value that
// dies with its caller's call (a method's "$this"). None when the function returned none.
[[gnu::always_inline]] inline void MyScriptRunner::giveResult(ScriptFrame& frame,
                                                              YUB_X* result) noexcept {
  YUB_X* value = frame.returnSlot >= 0 ? frame.slotValue(frame.returnSlot) : nullptr;
  int32_t number = 0;
  double real = 0.0;
  if (value != nullptr) value = target(value);
  if (value != nullptr && value->isInt() && value->getInt(number)) {
    inline_ops::putInt(result, number);  // what assign does with an int or a real, inline
  } else if (value != nullptr && value->isReal() && value->getNumber(real)) {
    inline_ops::putReal(result, real);
  } else if (value != nullptr) {
    result->assign(value);
  } else {
    result->clear();
  }
}

// A script function (or class method) that the caller's loop called with its result and
// arguments resolved (arguments followed to the end of their references, none of them
// null): what enterFunction does for it, with the frame made on the next level's latest
// binding and the parameters bound straight into their cells. False, having changed
// nothing, when that binding does not fit (enterFunction then makes the call).
[[gnu::always_inline]] inline bool MyScriptRunner::callDirect(ScriptFrame& caller,
                                                              tagFUNCINFO* fn, YUB_X* result,
                                                              YUB_X* const* args, uint16_t argc,
                                                              const YUB_X* self) noexcept {
  FrameStorage* store = ScriptFrame::directBinding(caller, fn);
  if (store == nullptr) return false;
  // A direct frame ends with leaveDirect, not its destructor.
  alignas(ScriptFrame) unsigned char space[sizeof(ScriptFrame)];
  ScriptFrame& frame = *new (space) ScriptFrame(*this, fn, caller, *store, self);
  frame.bindArguments(args, argc);
  runSteps(frame);  // a binding with directCalls has its slots checked
  if (result != nullptr) giveResult(frame, result);
  frame.leaveDirect();
  return true;
}

// The call instruction kept out of the loop's body: its record and the registers a call
// needs would otherwise push the loop's own values (the code, the bound slots, the request
// flags) out to the stack for every operator.
// The loop has tried the element paths before (answerElement).
[[gnu::noinline]] uint8_t MyScriptRunner::runCall(ScriptFrame& frame, CallLayout& call) noexcept {
  return execCall(frame, call, false);
}

// An element or member reference, or a push, answered on the loop's own path
// (element_paths.h); false, having changed nothing, when the call must go through runCall.
// Out of the loop's body for the same reason as runCall, and without its record.
[[gnu::noinline]] bool MyScriptRunner::answerElement(ScriptFrame& frame,
                                                     CallLayout& call) noexcept {
  return answerElementCall(frame, call);
}

// A call instruction that found its script function before (dispatchCall keeps what it
// found, and a call that found one is neither bound nor a method or special call), when the
// steps could not make it (stepLoop<true>) or the frame runs no steps: what runCall does for
// it, without asking dispatchCall again, through a call record as any call.
[[gnu::noinline]] void MyScriptRunner::callFound(ScriptFrame& frame, CallLayout& call,
                                                 tagFUNCINFO* fn) noexcept {
  const auto argc = static_cast<uint16_t>(call.operandCount);
  if (argc > YUB_MAX_ARGS) return;
  YUB_CallRecord record;
  record.name = call.name.c_str();
  record.result = call.resultSlot >= 0 ? frame.slotValue(call.resultSlot) : nullptr;
  record.argc = argc;
  gatherArguments(frame, call, argc, record.argv);
  frame.callingTarget = fn;  // the function's frame is a direct one
  const uint8_t answer = enterFunction(fn, &record, &frame, nullptr);
  frame.callingTarget = nullptr;
  // Not run (the nesting limit): nothing given.
  if (answer == 0) [[unlikely]] refusedResult(frame, call);
}

// A method call on a class instance whose method the call site found before, for this
// instance's class and the runner's program (ScriptClassObject::foundMethod): what runCall,
// dispatchCall, callFromLoop and runMethod do for it, in the same order, with one record and
// the method's frame made right here. False, having resolved slots only, for any other
// object or state: runCall then takes the call.
[[gnu::noinline]] bool MyScriptRunner::callMethodFound(ScriptFrame& frame,
                                                       CallLayout& call) noexcept {
  // A call that must copy a constant argument for the method found has no direct count.
  const auto argc = static_cast<uint16_t>(call.directOperands);
  if (argc >= YUB_MAX_ARGS) return false;
  YUB_CallRecord record;
  record.result = call.resultSlot >= 0 ? frame.slotValue(call.resultSlot) : nullptr;
  record.argc = static_cast<uint16_t>(argc + 1);
  gatherArguments(frame, call, argc, record.argv + 1);  // argv[0] is the instance
  YUB_X* object = frame.slotValue(call.objectSlot);
  if (object == nullptr) return false;
  object = target(object);
  ScriptClassObject* instance =
      object->isObject() ? ScriptClassObject::instanceOf(object->getObject()) : nullptr;
  tagFUNCINFO* fn = instance != nullptr ? instance->foundMethod(*this, call) : nullptr;
  if (fn == nullptr) return false;
  // Counted: the instance stays alive for the call even when the method drops every other
  // value that holds it.
  YUB_IEntry* entry = instance;
  YUB_X self(entry);
  record.name = call.methodFullName;
  record.argv[0] = &self;
  if (callDirect(frame, fn, record.result, record.argv, record.argc, &self)) return true;
  frame.callingTarget = entry;  // the method's frame is a direct one, "$this" kept here
  const uint8_t answer = enterFunction(fn, &record, &frame, &self);
  frame.callingTarget = nullptr;
  if (answer == 0) [[unlikely]] refusedResult(frame, call);
  return true;
}

// The targets of a call that is not bound, in order: a method call's object, the calls the
// runner answers itself, a script function of this runner, the runtime.
uint8_t MyScriptRunner::dispatchCall(ScriptFrame& frame, CallLayout& call,
                                     YUB_CallRecord* record) noexcept {
  if (call.objectSlot >= 0) {
    YUB_X* object = frame.slotValue(call.objectSlot);
    YUB_IEntry* target = object ? assureObjectValue(object) : nullptr;
    if (target == nullptr) return 0;
    frame.callingTarget = target;  // a class instance's method frame is a direct one
    ScriptClassObject* instance = ScriptClassObject::instanceOf(target);
    const uint8_t answer = instance != nullptr ? instance->callFromLoop(*this, call, record, &frame)
                                               : target->entry(record);
    frame.callingTarget = nullptr;
    return answer;
  }
  if (call.directHandler != nullptr && call.directEntry != nullptr)
    return call.directHandler(call.directEntry, record);
  if (call.special == SPECIAL_INCLUDE || call.special == SPECIAL_NEWCLASS) {
    const uint8_t answer = call.special == SPECIAL_INCLUDE ? runtimeInclude(frame, record)
                                                           : newClassObject(frame, record);
    if (answer == 0) [[unlikely]] refusedResult(frame, call);
    return answer;
  }
  tagFUNCINFO* fn = call.cachedFunction;
  if (fn == nullptr && functions_) {
    fn = call.cachedFunction = functions_->find(call.name);
    if (fn != nullptr) call.directOperands = directOperandsOf(call, *fn, 0);
  }
  if (fn != nullptr) {
    frame.callingTarget = fn;  // the function's frame is a direct one
    const uint8_t answer = callScriptFunction(fn, record, &frame);
    frame.callingTarget = nullptr;
    return answer;
  }
  return runtimeEntry_ ? runtimeEntry_->entry(record) : 0;
}

// The context can only change while code runs that is not this loop's own: a call (a nested
// "run", "eraseExternVar"), a data block or the yield handler. The frame therefore catches
// up with the context after each of those, before the next instruction resolves a slot.
void MyScriptRunner::runFunctionBody(ScriptFrame& frame) noexcept {
  if (!frame.ok() || frame.function == nullptr) return;
  if (frame.slotsChecked()) {
    runSteps(frame);
  } else {
    runInstructions<false>(frame);
  }
}

// The steps of a frame whose code names only bound slots. Each step is dispatched straight
// to its own code (a table of label addresses where the compiler has them). An operator
// step answers int and real operands itself, exactly as inline_ops::evaluate answers them,
// and leaves everything else (a slot not resolved yet, texts, objects, a result that owns
// something) to the instruction's general path.
//
// Instruction boundary checks (requests_, the thread's stop flags, quiet points) run before
// the first step, before and after every call, after every general operator or data block
// (code of this thread may have raised a request), and whenever control goes back to a
// step at or before the current one (both before the step that goes back and at the step
// it goes to), so every loop passes one per iteration. Between two
// int steps nothing can raise a request on this thread; a request from another thread waits
// at most until the next of those points.
//
// stepLoop<true> is the call of a function that a call step found (call.cachedFunction),
// made with the loop in the same native frame, so that a script call costs one native call:
// the callee's frame is made here on the next level's latest binding, its parameters bound
// straight to the arguments, and its returned value given to the call's result when it
// ends. It answers false, having changed nothing the next call reads, when the call's
// result or an argument is not resolved yet or that binding does not fit: callFound then
// makes the call. Its first step has no boundary check of its own: the caller's call step
// has just passed one, and making the frame raised no request (nor changed the context).
//
// GCC's pairing of neighbouring stores into vector registers is kept out of the loop: it
// turned the frame's fields, written once per call, into more instructions than plain stores.
#if defined(__GNUC__) && !defined(__clang__)
#define YUB_STEP_LOOP_ATTRIBUTES gnu::noinline, gnu::optimize("no-tree-slp-vectorize")
#else
#define YUB_STEP_LOOP_ATTRIBUTES gnu::noinline
#endif
template <bool kCall>
[[YUB_STEP_LOOP_ATTRIBUTES]] bool MyScriptRunner::stepLoop(ScriptFrame& given,
                                                          const CallLayout* call,
                                                          tagFUNCINFO* fn) noexcept {
  struct NoSpace {};
  struct FrameSpace {
    alignas(ScriptFrame) unsigned char bytes[sizeof(ScriptFrame)];
  };
  [[maybe_unused]] std::conditional_t<kCall, FrameSpace, NoSpace> space;
  [[maybe_unused]] YUB_X* result = nullptr;
  ScriptFrame* made = &given;
  if constexpr (kCall) {
    // The caller runs steps: the call's slots are among its bound ones. A call that must
    // copy a constant argument has no direct count (one past the most parameters a
    // function called directly has: bindOperands refuses it).
    YUB_X* const* const callerValues = given.boundValues();
    const auto argc = static_cast<uint16_t>(call->directOperands);
    if (call->resultSlot >= 0) {
      result = callerValues[call->resultSlot];
      if (result == nullptr) return false;
    }
    FrameStorage* store = ScriptFrame::directBinding(given, fn);
    if (store == nullptr) return false;
    made = new (space.bytes) ScriptFrame(*this, fn, given, *store, nullptr);
    if (!bindOperands(*made, *store, *fn, callerValues, call->operands, argc)) [[unlikely]] {
      made->abandonDirect();
      return false;
    }
  }
  ScriptFrame& frame = *made;
  const Step* const steps = frame.steps();
  const SlotView<true> slots(frame);
  YUB_X* const* const values = slots.values;
  const std::atomic<uint32_t>* const threadFlags = frame.threadFlags();
  const Step* st = steps;
  if constexpr (!kCall) frame.followContext();

#define YUB_PC static_cast<int32_t>(st - steps)
  // The end step is no boundary: the frame simply ends there.
#define YUB_BOUNDARY()                                                                   \
  if ((requests_.load(std::memory_order_relaxed) |                                       \
       threadFlags->load(std::memory_order_relaxed)) != 0) [[unlikely]] {                \
    if (st->kind != STEP_END) {                                                          \
      if (atBoundary(frame, YUB_PC)) goto finish;                                        \
      frame.followContext();                                                             \
    }                                                                                    \
  }
#if defined(__GNUC__)
  static const void* const kLabels[] = {
#define YUB_STEP_LABEL(kind, op) &&step_##kind,
      SCRIPT_STEPS(YUB_STEP_LABEL)
#undef YUB_STEP_LABEL
  };
  // The table's address in a register of its own: the empty statement hides that it is a
  // constant, which the compiler otherwise works out again at every step when registers run
  // short.
  const void* const* labels = kLabels;
  asm("" : "+r"(labels));
#define YUB_DISPATCH() goto* labels[st->kind]
#define YUB_STEP(kind) step_##kind
#else
#define YUB_DISPATCH() goto dispatch
#define YUB_STEP(kind) case STEP_##kind
#endif
#define YUB_NEXT() \
  do {             \
    ++st;          \
    YUB_DISPATCH(); \
  } while (0)
  // A step that may go back passes the boundary before it too: a temporary that an earlier
  // statement's instruction made in the same slot counts as alive from there to its last
  // reader in the loop, so the loop's head is no quiet point, while the boundary before
  // the jump back is.
#define YUB_BACK_STEP()                \
  if (st->toBack | st->otherBack) {    \
    YUB_BOUNDARY()                     \
  }
  // To a step; past a boundary check when it lies at or before the current one.
#define YUB_GO(target, back) \
  do {                       \
    st = steps + (target);   \
    if (back) {              \
      YUB_BOUNDARY()         \
    }                        \
    YUB_DISPATCH();          \
  } while (0)
#define YUB_GO_CHECKED(target) \
  do {                         \
    st = steps + (target);     \
    YUB_BOUNDARY()             \
    YUB_DISPATCH();            \
  } while (0)
  // The operands of an operator step, as runOperator resolves them; a slot not resolved
  // yet (an extern variable's first use, or after the context changed) takes the general
  // path, which resolves it in the instruction's own order.
  // kResult, kSecond: the step always has a result, a second operand (an int step's
  // operator has both, a fused comparison its second operand), so neither is tested.
#define YUB_OPERANDS(slow, kResult, kSecond)                 \
  YUB_X* r = nullptr;                                        \
  assert(!(kResult) || st->result >= 0);                     \
  if ((kResult) || st->result >= 0) {                        \
    r = values[st->result];                                  \
    if (r == nullptr) [[unlikely]] goto slow;                \
  }                                                          \
  YUB_X* a = values[st->a];                                  \
  if (a == nullptr) [[unlikely]] goto slow;                  \
  a = target(a);                                             \
  YUB_X* b = nullptr;                                        \
  assert(!(kSecond) || st->b >= 0);                          \
  if ((kSecond) || st->b >= 0) {                             \
    b = values[st->b];                                       \
    if (b == nullptr) [[unlikely]] goto slow;                \
    b = target(b);                                           \
  }
  // Two int operands and a result that owns nothing: what evaluate answers for them, with
  // the operands kept in registers. `guard` excludes what evaluate leaves to the handler
  // (zero divisors, INT_MIN / -1); anything else goes on to evaluate.
  // into (0 or 1): the step also does the assignment after it (steps.h, ADD_INTO): the
  // answer goes into the target as the assignment would copy a number there, and the
  // assignment's step is skipped.
#define YUB_INT_STEP(kind, op, guard, expr, into)                                       \
  YUB_STEP(kind) : {                                                                    \
    YUB_OPERANDS(operator_slow, true, true)                                             \
    if (into) r = target(r);                                                            \
    if (a->isInt() && b->isInt() && !r->isString() && !r->isObject()) [[likely]] {      \
      const int32_t x = a->intOfInt();                                                  \
      const int32_t y = b->intOfInt();                                                  \
      if (guard) {                                                                      \
        inline_ops::putInt(r, expr);                                                    \
        st += (into);                                                                   \
        YUB_NEXT();                                                                     \
      }                                                                                 \
    } else if (answerReals<platform::BuiltinOperator::op>(r, a, b)) {                   \
      st += (into);                                                                     \
      YUB_NEXT();                                                                       \
    }                                                                                   \
    if (inline_ops::evaluate(static_cast<uint8_t>(platform::BuiltinOperator::op), r, a, \
                             b) == inline_ops::kHandler)                                \
      goto operator_slow;                                                               \
    st += (into);                                                                       \
    YUB_NEXT();                                                                         \
  }
  // A comparison or logical operator and the branch on its result: the result is written
  // as the operator writes it (unless nothing else reads it, Step::result), then tested as
  // the branch tests it. Operands other than two ints: inlineRest (a comparison) evaluates
  // them here; otherwise (a logical operator, see YUB_COMPOUND_STEP) the general path
  // writes the result and the branch step after it tests it.
#define YUB_INT_BRANCH_STEP(kind, op, expr, inlineRest)                                 \
  YUB_STEP(kind) : {                                                                    \
    YUB_BACK_STEP()                                                                     \
    YUB_OPERANDS(operator_slow, false, true)                                            \
    if (a->isInt() && b->isInt() && (r == nullptr || (!r->isString() && !r->isObject())))  \
        [[likely]] {                                                                    \
      const int32_t x = a->intOfInt();                                                  \
      const int32_t y = b->intOfInt();                                                  \
      const bool hit = (expr);                                                          \
      if (r != nullptr) inline_ops::putInt(r, hit ? 1 : 0);                             \
      if (hit) YUB_GO(st->to, st->toBack);                                              \
      YUB_GO(st->other, st->otherBack);                                                 \
    }                                                                                   \
    /* the instruction's own path writes the result the branch then tests */           \
    if (!(inlineRest) || r == nullptr) goto operator_slow;                              \
    if (inline_ops::evaluate(static_cast<uint8_t>(platform::BuiltinOperator::op), r, a, \
                             b) == inline_ops::kHandler)                                \
      goto operator_slow;                                                               \
    if (isTrue(r)) YUB_GO(st->to, st->toBack);                                          \
    YUB_GO(st->other, st->otherBack);                                                   \
  }
#define YUB_OPERATOR_STEP(kind, op)                                                     \
  YUB_STEP(kind) : {                                                                    \
    YUB_OPERANDS(operator_slow, false, false)                                           \
    if (inline_ops::evaluate(static_cast<uint8_t>(platform::BuiltinOperator::op), r, a, \
                             b) == inline_ops::kHandler) [[unlikely]]                   \
      goto operator_slow;                                                               \
    YUB_NEXT();                                                                         \
  }
  // A compound assignment ("+="): two int operands write the target itself, as its
  // handler does; anything else (reals too) takes the general path, which evaluates
  // numbers inline as well. The logical steps below do the same: an inline evaluation in
  // every step would grow the loop's frame, which a sanitized build pays per script call.
#define YUB_COMPOUND_STEP(kind, op, guard, expr)                                        \
  YUB_STEP(kind) : {                                                                    \
    YUB_OPERANDS(operator_slow, false, true)                                            \
    if (a->isInt() && b->isInt()) [[likely]] {                                          \
      const int32_t x = a->intOfInt();                                                  \
      const int32_t y = b->intOfInt();                                                  \
      if (guard) {                                                                      \
        inline_ops::putInt(a, expr);                                                    \
        YUB_NEXT();                                                                     \
      }                                                                                 \
    }                                                                                   \
    (void)r;                                                                            \
    goto operator_slow;                                                                 \
  }
  // A logical operator: two ints answered here, anything else the general path (its fused
  // form with the branch is YUB_INT_BRANCH_STEP's).
#define YUB_LOGIC_STEP(kind, expr)                                                      \
  YUB_STEP(kind) : {                                                                    \
    YUB_OPERANDS(operator_slow, true, true)                                             \
    if (a->isInt() && b->isInt() && !r->isString() && !r->isObject()) [[likely]] {      \
      const int32_t x = a->intOfInt();                                                  \
      const int32_t y = b->intOfInt();                                                  \
      inline_ops::putInt(r, (expr) ? 1 : 0);                                            \
      YUB_NEXT();                                                                       \
    }                                                                                   \
    goto operator_slow;                                                                 \
  }
  if constexpr (!kCall) {
    YUB_BOUNDARY()
  }
#if defined(__GNUC__)
  YUB_DISPATCH();
#else
dispatch:
  switch (st->kind) {
#endif
  YUB_STEP(END) : goto finish;
  YUB_STEP(SKIP) : YUB_NEXT();
  // An element or member reference: answered here for a plain container or a class
  // instance (element_paths.h), else the call's general path.
  YUB_STEP(ELEMENT) : {
    YUB_X* object = values[st->a];
    YUB_X* key = values[st->b];
    YUB_X* result = values[st->result];
    if (object != nullptr && key != nullptr && result != nullptr) [[likely]] {
      if (YUB_Container* container = elementContainer(object)) [[likely]] {
        if (answerGetPtr(container, target(key), result)) [[likely]] YUB_NEXT();
      }
      goto call_general;
    }
    // A slot not resolved yet: resolved in the call's own order.
    if (answerElement(frame, st->ins->call)) YUB_NEXT();
    goto call_general;
  }
  YUB_STEP(CALL) : {
    CallLayout& call = st->ins->call;
    // Element and member references run no other code: no boundary around them.
    if (call.special >= SPECIAL_GETPTR && answerElement(frame, call)) YUB_NEXT();
    goto call_general;
  }
  // Any other call, and an element step not answered on its own path.
call_general: {
    CallLayout& call = st->ins->call;
    YUB_BOUNDARY()
    const int32_t pc = YUB_PC;
    frame.pc = pc;  // what this frame borrows while the call runs (quiet_points.h)
    if (tagFUNCINFO* found = call.cachedFunction) {
      if (!stepLoop<true>(frame, &call, found)) callFound(frame, call, found);
    } else if (call.methodFunction == nullptr || !callMethodFound(frame, call)) {
      runCall(frame, call);
    }
    frame.followContext();
    if (frame.retakePending) [[unlikely]]
      retakeReferences(frame);
    YUB_GO_CHECKED(pc + 1);
  }
  YUB_STEP(OPERATOR) : goto operator_slow;
  YUB_OPERATOR_STEP(ASSIGN, Assign)
  YUB_OPERATOR_STEP(INCREMENT, Increment)
  YUB_OPERATOR_STEP(DECREMENT, Decrement)
  YUB_OPERATOR_STEP(NEGATIVE, Negative)
  YUB_STEP(NOT) : {
    YUB_OPERANDS(operator_slow, true, false)
    if (a->isInt() && !r->isString() && !r->isObject()) [[likely]] {
      const int32_t x = a->intOfInt();
      inline_ops::putInt(r, x == 0 ? 1 : 0);
      YUB_NEXT();
    }
    (void)b;
    goto operator_slow;
  }
  YUB_COMPOUND_STEP(ADD_ASSIGN, AddAssign, true, inline_ops::wrapAdd(x, y))
  YUB_COMPOUND_STEP(SUB_ASSIGN, SubAssign, true, inline_ops::wrapSub(x, y))
  YUB_COMPOUND_STEP(MUL_ASSIGN, MulAssign, true, inline_ops::wrapMul(x, y))
  YUB_COMPOUND_STEP(DIV_ASSIGN, DivAssign, y != 0 && y != -1, inline_ops::wrapDiv(x, y))
  YUB_INT_STEP(ADD, Add, true, inline_ops::wrapAdd(x, y), 0)
  YUB_INT_STEP(SUB, Sub, true, inline_ops::wrapSub(x, y), 0)
  YUB_INT_STEP(MUL, Mul, true, inline_ops::wrapMul(x, y), 0)
  YUB_INT_STEP(DIV, Div, y != 0 && y != -1, inline_ops::wrapDiv(x, y), 0)
  YUB_INT_STEP(MOD, Mod, y != 0 && y != -1, inline_ops::wrapMod(x, y), 0)
  YUB_INT_STEP(EQUAL, Equal, true, x == y, 0)
  YUB_INT_STEP(NOT_EQUAL, NotEqual, true, x != y, 0)
  YUB_INT_STEP(LESS, Less, true, x < y, 0)
  YUB_INT_STEP(LESS_EQUAL, LessEqual, true, x <= y, 0)
  YUB_INT_STEP(GREATER, Greater, true, x > y, 0)
  YUB_INT_STEP(GREATER_EQUAL, GreaterEqual, true, x >= y, 0)
  YUB_INT_STEP(ADD_INTO, Add, true, inline_ops::wrapAdd(x, y), 1)
  YUB_INT_STEP(SUB_INTO, Sub, true, inline_ops::wrapSub(x, y), 1)
  YUB_INT_STEP(MUL_INTO, Mul, true, inline_ops::wrapMul(x, y), 1)
  YUB_INT_STEP(DIV_INTO, Div, y != 0 && y != -1, inline_ops::wrapDiv(x, y), 1)
  YUB_INT_STEP(MOD_INTO, Mod, y != 0 && y != -1, inline_ops::wrapMod(x, y), 1)
  YUB_LOGIC_STEP(AND, x != 0 && y != 0)
  YUB_LOGIC_STEP(OR, x != 0 || y != 0)
  YUB_INT_BRANCH_STEP(BRANCH_EQUAL, Equal, x == y, true)
  YUB_INT_BRANCH_STEP(BRANCH_NOT_EQUAL, NotEqual, x != y, true)
  YUB_INT_BRANCH_STEP(BRANCH_LESS, Less, x < y, true)
  YUB_INT_BRANCH_STEP(BRANCH_LESS_EQUAL, LessEqual, x <= y, true)
  YUB_INT_BRANCH_STEP(BRANCH_GREATER, Greater, x > y, true)
  YUB_INT_BRANCH_STEP(BRANCH_GREATER_EQUAL, GreaterEqual, x >= y, true)
  YUB_INT_BRANCH_STEP(BRANCH_AND, And, x != 0 && y != 0, false)
  YUB_INT_BRANCH_STEP(BRANCH_OR, Or, x != 0 || y != 0, false)
  YUB_STEP(BRANCH_NOT) : {
    YUB_BACK_STEP()
    YUB_OPERANDS(operator_slow, false, false)
    if (a->isInt() && (r == nullptr || (!r->isString() && !r->isObject()))) [[likely]] {
      const int32_t x = a->intOfInt();
      if (r != nullptr) inline_ops::putInt(r, x == 0 ? 1 : 0);
      if (x == 0) YUB_GO(st->to, st->toBack);
      YUB_GO(st->other, st->otherBack);
    }
    /* the instruction's own path writes the result the branch step after it tests */
    (void)b;
    goto operator_slow;
  }
  YUB_STEP(BRANCH) : {
    YUB_BACK_STEP()
    if (truth(slots, st->a)) YUB_GO(st->to, st->toBack);
    YUB_GO(st->other, st->otherBack);
  }
  YUB_STEP(JUMP) : {
    YUB_BACK_STEP()
    YUB_GO(st->to, st->toBack);
  }
  YUB_STEP(RETURN) : {
    int32_t v = st->a;
    if (v == kReturnChecked) [[unlikely]] {
      v = st->ins->ret.valueSlot;
      v = v < frame.function->slotCount() ? v : -1;
    }
    frame.returnSlot = v;
    frame.returned = 1;
    goto finish;
  }
  YUB_STEP(DATABLOCK) : {
    loadDataBlock(frame, st->ins->data);
    frame.followContext();
    YUB_GO_CHECKED(YUB_PC + 1);
  }
#if !defined(__GNUC__)
  default:
    goto finish;
  }
#endif

  // The instruction's general path: what the instruction loop does for an operator call.
  // A fused branch goes on at its branch step, which tests the result as written.
operator_slow: {
  CallLayout& call = st->ins->call;
  const int32_t pc = YUB_PC;
  const uint8_t answer = runOperator(slots, call, pc);
  if (frame.retakePending) [[unlikely]]
    retakeReferences(frame);
  if (answer != 0) [[likely]] YUB_GO_CHECKED(pc + 1);
  const auto n = static_cast<int32_t>(frame.function->code.size());
  const int32_t next = afterRefusedOperator(frame, call, pc);
  YUB_GO_CHECKED(next < n ? next : n);
}

finish:
  if constexpr (kCall) {
    if (result != nullptr) giveResult(frame, result);
    frame.leaveDirect();
  }
  return true;
#undef YUB_COMPOUND_STEP
#undef YUB_LOGIC_STEP
#undef YUB_STEP_LOOP_ATTRIBUTES
#undef YUB_INT_BRANCH_STEP
#undef YUB_INT_STEP
#undef YUB_OPERATOR_STEP
#undef YUB_OPERANDS
#undef YUB_GO_CHECKED
#undef YUB_BACK_STEP
#undef YUB_GO
#undef YUB_NEXT
#undef YUB_STEP
#undef YUB_DISPATCH
#undef YUB_BOUNDARY
#undef YUB_PC
}

void MyScriptRunner::runSteps(ScriptFrame& frame) noexcept {
  stepLoop<false>(frame, nullptr, nullptr);
}

template <bool kChecked>
void MyScriptRunner::runInstructions(ScriptFrame& frame) noexcept {
  // A running function's code never changes (a program replaced meanwhile stays alive until
  // the runner is idle), so its instructions are read straight from the list.
  const std::unique_ptr<tagINSTRUCTION>* const code = frame.function->code.data();
  const auto n = static_cast<uint32_t>(frame.function->code.size());
  const SlotView<kChecked> slots(frame);
  int32_t pc = 0;
  frame.followContext();
  // The running thread's own stop and yield requests (a page's worker being stopped, or
  // asked to let the window's thread in): read once here, loaded at every boundary.
  const std::atomic<uint32_t>* threadFlags = frame.threadFlags();
  // A jump out of the list (before its start or past its end) ends the frame.
  while (static_cast<uint32_t>(pc) < n) {
    if ((requests_.load(std::memory_order_relaxed) |
         threadFlags->load(std::memory_order_relaxed)) != 0) [[unlikely]] {
      if (atBoundary(frame, pc)) return;
      frame.followContext();
    }
    tagINSTRUCTION* ins = code[pc].get();
    if (!kChecked && ins == nullptr) [[unlikely]] {
      ++pc;
      continue;
    }
    // Calls are most of every program: they go on at the next instruction without the
    // control cases' checks (a call never ends its own frame).
    if (ins->kind == INS_CALL) [[likely]] {
      if (ins->call.builtinOp != 0) {
        const uint8_t answer = runOperator(slots, ins->call, pc);
        if (frame.retakePending) [[unlikely]]
          retakeReferences(frame);
        if (answer != 0) [[likely]] {
          ++pc;
        } else {
          pc = afterRefusedOperator(frame, ins->call, pc);
        }
        continue;
      }
      // Element and member references run no other code: nothing to catch up with after.
      if (ins->call.special >= SPECIAL_GETPTR && answerElement(frame, ins->call)) {
        ++pc;
        continue;
      }
      frame.pc = pc;  // what this frame borrows while the call runs (quiet_points.h)
      if (tagFUNCINFO* fn = ins->call.cachedFunction) {
        callFound(frame, ins->call, fn);
      } else if (ins->call.methodFunction == nullptr || !callMethodFound(frame, ins->call)) {
        runCall(frame, ins->call);
      }
      frame.followContext();
      if (frame.retakePending) [[unlikely]]
        retakeReferences(frame);
      ++pc;
      continue;
    }
    switch (ins->kind) {
      case INS_IF:
        pc = truth(slots, ins->ifs.condSlot) ? enterRange(pc, ins->ifs.thenStart, ins->ifs.thenEnd)
                                             : ins->ifs.thenEnd;
        break;
      case INS_IFELSE:
        pc = truth(slots, ins->ifElse.condSlot)
                 ? enterRange(pc, ins->ifElse.thenStart, ins->ifElse.thenEnd)
                 : enterRange(pc, ins->ifElse.elseStart, ins->ifElse.elseEnd);
        break;
      case INS_WHILE:
      case INS_KIND10:
        pc = truth(slots, ins->loop.condSlot)
                 ? enterRange(pc, ins->loop.bodyStart, ins->loop.bodyEnd)
                 : ins->loop.bodyEnd;
        break;
      case INS_DOWHILE:
        pc = truth(slots, ins->doWhile.condSlot) ? ins->doWhile.bodyStart : pc + 1;
        break;
      case INS_JUMP:
      case INS_CONTINUE:  // an unpatched target (-1) does nothing
      case INS_BREAK:
        pc = ins->jump.target >= 0 && ins->jump.target != pc ? ins->jump.target : pc + 1;
        break;
      case INS_RETURN: {
        const int32_t v = ins->ret.valueSlot;
        frame.returnSlot = v >= 0 && v < frame.function->slotCount() ? v : -1;
        frame.returned = 1;
        return;
      }
      case INS_DATABLOCK:
        loadDataBlock(frame, ins->data);
        frame.followContext();
        ++pc;
        break;
      default:
        ++pc;
        break;
    }
  }
}

// The call at frame.pc has returned after its thread handed the script lock over with the
// frame's references into containers dropped (quiet_points.h): the "getPtr" instructions
// that made them run again, so the frame's later instructions see the containers as they
// are now. Nothing of the frame is dropped while they run.
[[gnu::noinline]] void MyScriptRunner::retakeReferences(ScriptFrame& frame) noexcept {
  assert(!frame.retaking);  // a retake runs no call that could hand the lock over again
  frame.retakePending = false;
  std::vector<int32_t> makers;
  if (!retakeList(frame, makers)) return;
  frame.retaking = true;
  const auto& code = frame.function->code;
  for (int32_t at : makers) {
    assert(at >= 0 && static_cast<std::size_t>(at) < code.size());
    tagINSTRUCTION* ins = code[static_cast<std::size_t>(at)].get();
    if (ins != nullptr && ins->kind == INS_CALL) execCall(frame, ins->call, true);
    frame.followContext();
  }
  frame.retaking = false;
}

// Instruction requests raised from other threads: a yield runs the host's handler here, a
// cancel ends every running frame of this runner; the thread's own stop ends this thread's
// frames only (a GUI script on the same runner goes on). The thread's request to hand the
// script lock over is served only at a quiet point (quiet_points.h); elsewhere it stays
// pending, and every boundary asks again. The GUI thread's ask request (its script has held
// it too long, platform/script_watch.h) puts the question here; a Stop is the thread's stop.
bool MyScriptRunner::atBoundary(ScriptFrame& frame, int32_t pc) noexcept {
  if (requests_.fetch_and(~uint32_t{kYield}, std::memory_order_acq_rel) & kYield) {
    if (yieldHandler_) yieldHandler_(yieldData_);
  }
  bool stop = (requests_.load(std::memory_order_acquire) & kCancel) != 0;
  if (!stop) {
    if ((platform::currentThreadFlags()->load(std::memory_order_acquire) &
         platform::ThreadStop::kAsk) != 0)
      askAboutSlowRun(&frame, pc);
    const uint32_t flags = platform::currentThreadFlags()->load(std::memory_order_acquire);
    if ((flags & platform::ThreadStop::kYield) != 0 && quietAt(frame, pc))
      stop = platform::atCheckPoint();
    else
      stop = (flags & platform::ThreadStop::kStop) != 0;
  }
  if (stop) {
    frame.returnSlot = -1;
    frame.returned = 1;
    return true;
  }
  return false;
}

// The run is named by the text "runScript" runs when the frame is that text's own code, else
// by the runner's program (a function of the page file the text called, say); without a
// frame (a native wait outside the runner's frames) by the program alone.
[[gnu::noinline]] void MyScriptRunner::askAboutSlowRun(const ScriptFrame* frame,
                                                       int32_t pc) noexcept {
  try {
    // The question shows the run in the interface's language (GBK); the debug line written
    // when it is stopped names it as the engine's other reports do.
    const bool named = !sourceName_.empty();
    const std::string program = named ? platform::shownPath(sourceName_) : std::string();
    std::string what = named ? program : std::string("a script");
    std::string shown = named ? program : std::string("\xd2\xbb\xb8\xf6\xbd\xc5\xb1\xbe");  // 一个脚本
    if (frame != nullptr && runningText_.main != nullptr && frame->function == runningText_.main) {
      what = textName(runningText_.text) + " on " + what;
      shown = textName(runningText_.text) + "\xa3\xac" + shown;  // ，
    }
    if (frame != nullptr && frame->function != nullptr) {
      const tagINSTRUCTION* ins =
          pc >= 0 && static_cast<std::size_t>(pc) < frame->function->code.size()
              ? frame->function->code[static_cast<std::size_t>(pc)].get()
              : nullptr;
      if (ins != nullptr && ins->line > 0) {
        what += ", line " + std::to_string(ins->line);
        // ，第 n 行
        shown += "\xa3\xac\xb5\xda " + std::to_string(ins->line) + " \xd0\xd0";
      }
      if (!frame->function->name.empty()) {
        what += " (in " + frame->function->name + ")";
        // （函数 name）
        shown += "\xa3\xa8\xba\xaf\xca\xfd " + frame->function->name + "\xa3\xa9";
      }
    }
    if (platform::ScriptWatch::instance().ask(static_cast<YUB_IEntry*>(this), shown))
      platform::debugOutput("YUB Script Err-- stopped by the user: " + what + "\n");
  } catch (...) {
    // Without memory for the names the script simply goes on.
  }
}

// A native wait found the ask request (platform::stopRequestedInWait). The wait let the
// script lock go; it is taken again while the question is put, so the runner's names are read
// as at a boundary (the question's own loop lets it go again). The frame waiting is the
// thread's innermost, and its pc is the call that waits.
void MyScriptRunner::askFromWait(void* context) noexcept {
  auto* runner = static_cast<MyScriptRunner*>(context);
  platform::ScriptLock::Hold hold;
  const ScriptFrame* frame = ScriptFrame::innermost();
  runner->askAboutSlowRun(frame != nullptr && &frame->runner == runner ? frame : nullptr,
                          frame != nullptr ? frame->pc : -1);
}

uint8_t MyScriptRunner::callScriptFunction(tagFUNCINFO* fn, YUB_CallRecord* record,
                                           ScriptFrame* caller, const YUB_X* self) noexcept {
  if (fn == nullptr && record != nullptr && functions_ && record->name != nullptr)
    fn = functions_->find(record->name);
  return enterFunction(fn, record, caller, self);
}

[[gnu::always_inline]] inline uint8_t MyScriptRunner::enterFunction(
    tagFUNCINFO* fn, YUB_CallRecord* record, ScriptFrame* caller, const YUB_X* self) noexcept {
  if (record == nullptr || fn == nullptr || fn->paramCount > kMaxOperands) [[unlikely]] {
    // No frame takes the mark.
    if (caller != nullptr) {
      caller->clearCalleeMethodSelf();
    } else {
      ScriptFrame::clearMethodSelf();
    }
    return 0;
  }
  ScriptFrame frame(*this, fn, record->name, caller, self);
  if (!frame.ok()) return 0;
  if (const uint32_t written = fn->writtenParams; written != 0) [[unlikely]] {
    for (int32_t i = 0; i < fn->paramCount; ++i) {
      YUB_X* cell = frame.parameterCell(fn->params[i]);
      if (cell == nullptr) return 0;
      YUB_X* arg = i < record->argc ? record->argv[i] : nullptr;
      if (arg == nullptr) {
        cell->clear();
      } else if (((written >> i) & 1u) != 0 && constantArgument(frame.outer(), arg)) {
        cell->assign(arg);  // the function writes a copy, never the caller's literal
      } else {
        cell->setRef(arg);
      }
    }
  } else {
    for (int32_t i = 0; i < fn->paramCount; ++i) {
      YUB_X* cell = frame.parameterCell(fn->params[i]);
      if (cell == nullptr) return 0;
      YUB_X* arg = i < record->argc ? record->argv[i] : nullptr;
      if (arg != nullptr) {
        cell->setRef(arg);
      } else {
        cell->clear();
      }
    }
  }
  runFunctionBody(frame);
  if (record->result != nullptr) giveResult(frame, record->result);
  return 1;
}

}  // namespace script
