// Turning a function's instructions into steps (steps.h).
#include "steps.h"

#include <cassert>
#include <vector>

#include "platform/builtin_ops.h"

namespace script {
namespace {

using platform::BuiltinOperator;

// The operator each step kind answers (None: no operator of its own).
constexpr BuiltinOperator kStepOperator[] = {
#define SCRIPT_STEP_OPERATOR(kind, o) BuiltinOperator::o,
    SCRIPT_STEPS(SCRIPT_STEP_OPERATOR)
#undef SCRIPT_STEP_OPERATOR
};

// The step kind answering the operator on its own (no branch); STEP_OPERATOR for none.
uint8_t operatorStep(BuiltinOperator op) noexcept {
  for (uint8_t k = STEP_ASSIGN; k < STEP_BRANCH_EQUAL; ++k)
    if (kStepOperator[k] == op) return k;
  return STEP_OPERATOR;
}

// The fused kind of a comparison or logical operator and the branch on its result;
// STEP_END for any other operator.
uint8_t branchStep(BuiltinOperator op) noexcept {
  switch (op) {
    case BuiltinOperator::Equal: return STEP_BRANCH_EQUAL;
    case BuiltinOperator::NotEqual: return STEP_BRANCH_NOT_EQUAL;
    case BuiltinOperator::Less: return STEP_BRANCH_LESS;
    case BuiltinOperator::LessEqual: return STEP_BRANCH_LESS_EQUAL;
    case BuiltinOperator::Greater: return STEP_BRANCH_GREATER;
    case BuiltinOperator::GreaterEqual: return STEP_BRANCH_GREATER_EQUAL;
    case BuiltinOperator::And: return STEP_BRANCH_AND;
    case BuiltinOperator::Or: return STEP_BRANCH_OR;
    case BuiltinOperator::Not: return STEP_BRANCH_NOT;
    default: return STEP_END;
  }
}

// The kind that also does the assignment after it of an arithmetic operator; STEP_END for
// any other operator.
uint8_t intoStep(BuiltinOperator op) noexcept {
  switch (op) {
    case BuiltinOperator::Add: return STEP_ADD_INTO;
    case BuiltinOperator::Sub: return STEP_SUB_INTO;
    case BuiltinOperator::Mul: return STEP_MUL_INTO;
    case BuiltinOperator::Div: return STEP_DIV_INTO;
    case BuiltinOperator::Mod: return STEP_MOD_INTO;
    default: return STEP_END;
  }
}

// Where control goes when a range [start, end) is entered from pc (as the instruction loop
// always decided it): its first instruction; the next instruction when it is malformed.
int32_t enterRange(int32_t pc, int32_t start, int32_t end) noexcept {
  if (start < 0 || end < start) return pc + 1;
  return start;
}

// A control instruction's test slot and its two targets, as decided at position pc;
// false for any other kind.
bool branchOf(const tagINSTRUCTION& ins, int32_t pc, int32_t& cond, int32_t& to,
              int32_t& other) noexcept {
  switch (ins.kind) {
    case INS_IF:
      cond = ins.ifs.condSlot;
      to = enterRange(pc, ins.ifs.thenStart, ins.ifs.thenEnd);
      other = ins.ifs.thenEnd;
      return true;
    case INS_IFELSE:
      cond = ins.ifElse.condSlot;
      to = enterRange(pc, ins.ifElse.thenStart, ins.ifElse.thenEnd);
      other = enterRange(pc, ins.ifElse.elseStart, ins.ifElse.elseEnd);
      return true;
    case INS_WHILE:
    case INS_KIND10:
      cond = ins.loop.condSlot;
      to = enterRange(pc, ins.loop.bodyStart, ins.loop.bodyEnd);
      other = ins.loop.bodyEnd;
      return true;
    case INS_DOWHILE:
      cond = ins.doWhile.condSlot;
      to = ins.doWhile.bodyStart;
      other = pc + 1;
      return true;
    default:
      return false;
  }
}

}  // namespace

const char* stepName(uint8_t kind) noexcept {
  switch (kind) {
#define SCRIPT_STEP_NAME(k, op) \
  case STEP_##k:                \
    return #k;
    SCRIPT_STEPS(SCRIPT_STEP_NAME)
#undef SCRIPT_STEP_NAME
    default:
      return "?";
  }
}

namespace {

// Per slot, how many times the code names it (operands, objects, results, tested slots); per
// instruction, whether a control field names it as a target.
struct Mentions {
  std::vector<uint32_t> slots;
  std::vector<bool> targets;
};

Mentions mentionsOf(const tagFUNCINFO& function) {
  Mentions m;
  m.slots.assign(function.values.size(), 0);
  m.targets.assign(function.code.size() + 1, false);
  auto slot = [&](int32_t s) {
    if (s >= 0 && static_cast<std::size_t>(s) < m.slots.size()) ++m.slots[static_cast<std::size_t>(s)];
  };
  for (const auto& ins : function.code) {
    if (ins == nullptr) continue;
    if (ins->kind == INS_CALL) {
      for (int32_t k = 0; k < ins->call.operandCount && k < kMaxOperands; ++k)
        slot(ins->call.operands[k]);
      slot(ins->call.objectSlot);
      slot(ins->call.resultSlot);
      continue;
    }
    forEachControlField(*ins, [&](FieldRole role, const char*, int32_t value) {
      if (role == FieldRole::SLOT) {
        slot(value);
      } else if (value >= 0 && static_cast<std::size_t>(value) < m.targets.size()) {
        m.targets[static_cast<std::size_t>(value)] = true;
      }
    });
  }
  return m;
}

// A temporary that only the operator at pc writes and only the instruction after it reads
// (a branch that tests it, an assignment that copies it), when nothing else leads to that
// instruction: a step that does both need not write it.
bool onlyTheNextReads(const tagFUNCINFO& function, const Mentions& m, int32_t slot,
                        int32_t pc) {
  const tagVALUEINFO* v = function.slot(slot);
  return v != nullptr && v->kind == SLOT_VALUE && v->storage == VAR_STATIC && v->temporary &&
         m.slots[static_cast<std::size_t>(slot)] == 2 &&
         !m.targets[static_cast<std::size_t>(pc) + 1];
}

// The target slot of an assignment of `value` bound to the runtime's own "Util::=" (which
// its step answers), -1 for any other instruction.
int32_t assignedTarget(const tagINSTRUCTION* ins, int32_t value) noexcept {
  if (ins == nullptr || ins->kind != INS_CALL) return -1;
  const CallLayout& call = ins->call;
  if (static_cast<BuiltinOperator>(call.builtinOp) != BuiltinOperator::Assign ||
      call.operandCount != 2 || call.objectSlot >= 0 || call.operands[0] != value ||
      call.operands[1] == value)
    return -1;
  return call.operands[1];
}

}  // namespace

void lowerFunction(const tagFUNCINFO& function, std::vector<Step>& out) {
  const auto n = static_cast<int32_t>(function.code.size());
  out.assign(static_cast<std::size_t>(n) + 1, Step{});
  const Mentions mentions = mentionsOf(function);
  // A target outside the list ends the frame: the end step.
  auto place = [n](int32_t target) { return target < 0 || target >= n ? n : target; };
  for (int32_t pc = 0; pc < n; ++pc) {
    tagINSTRUCTION* ins = function.code[static_cast<std::size_t>(pc)].get();
    Step& s = out[static_cast<std::size_t>(pc)];
    s.ins = ins;
    s.kind = STEP_SKIP;
    if (ins == nullptr) continue;
    auto setTargets = [&](int32_t to, int32_t other) {
      s.to = place(to);
      s.other = place(other);
      s.toBack = s.to <= pc;
      s.otherBack = s.other <= pc;
    };
    int32_t cond = -1, to = 0, other = 0;
    switch (ins->kind) {
      case INS_CALL: {
        const CallLayout& call = ins->call;
        s.kind = STEP_CALL;
        if (call.builtinOp == 0) {
          // An element reference whose slots are all bound (the object's is checked here:
          // the binding's check covers operands and results only).
          if (call.special == SPECIAL_GETPTR && call.operandCount == 1 && call.resultSlot >= 0 &&
              call.objectSlot >= 0 &&
              static_cast<std::size_t>(call.objectSlot) < function.values.size()) {
            s.kind = STEP_ELEMENT;
            s.result = call.resultSlot;
            s.a = call.objectSlot;
            s.b = call.operands[0];
          }
          break;
        }
        s.kind = STEP_OPERATOR;
        const auto op = static_cast<BuiltinOperator>(call.builtinOp);
        const int count = platform::builtinOperandCount(op);
        if (call.operandCount != count || (count != 1 && count != 2)) break;
        // An operator that only answers does nothing without a result; the general form
        // takes that rare case.
        const bool answers = !platform::builtinWritesOperand(op);
        if (answers && call.resultSlot < 0) break;
        s.kind = operatorStep(op);
        s.result = call.resultSlot;
        s.a = call.operands[0];
        s.b = count == 2 ? call.operands[1] : -1;
        // The loop reads an int step's result and both operands untested.
        assert(s.kind < STEP_ADD || (s.result >= 0 && s.b >= 0));
        const uint8_t fused = branchStep(op);
        if (fused != STEP_END && pc + 1 < n) {
          const tagINSTRUCTION* next = function.code[static_cast<std::size_t>(pc) + 1].get();
          if (next != nullptr && branchOf(*next, pc + 1, cond, to, other) &&
              cond == call.resultSlot) {
            s.kind = fused;
            setTargets(to, other);
            if (onlyTheNextReads(function, mentions, call.resultSlot, pc)) s.result = -1;
          }
        } else if (const uint8_t into = intoStep(op); into != STEP_END && pc + 1 < n) {
          const int32_t target =
              assignedTarget(function.code[static_cast<std::size_t>(pc) + 1].get(), call.resultSlot);
          if (target >= 0 && onlyTheNextReads(function, mentions, call.resultSlot, pc)) {
            s.kind = into;
            s.result = target;
          }
        }
        break;
      }
      case INS_IF:
      case INS_IFELSE:
      case INS_WHILE:
      case INS_KIND10:
      case INS_DOWHILE:
        branchOf(*ins, pc, cond, to, other);
        s.kind = STEP_BRANCH;
        s.a = cond;
        setTargets(to, other);
        break;
      case INS_JUMP:
      case INS_CONTINUE:  // an unpatched target (-1) does nothing
      case INS_BREAK: {
        const int32_t target = ins->jump.target;
        s.kind = STEP_JUMP;
        setTargets(target >= 0 && target != pc ? target : pc + 1, pc + 1);
        break;
      }
      case INS_RETURN: {
        // The returned slot, decided here when it lies among the function's slots (a slot
        // never goes away) or is none; kReturnChecked leaves a slot past them to the run.
        const int32_t v = ins->ret.valueSlot;
        s.kind = STEP_RETURN;
        if (v < 0) {
          s.a = -1;
        } else {
          s.a = static_cast<std::size_t>(v) < function.values.size() ? v : kReturnChecked;
        }
        break;
      }
      case INS_DATABLOCK:
        s.kind = STEP_DATABLOCK;
        break;
      default:
        break;
    }
  }
#ifndef NDEBUG
  // One step per instruction, each standing for its own, every target inside the list (the
  // end step included): the run indexes the steps by instruction number.
  for (int32_t pc = 0; pc < n; ++pc) {
    const Step& s = out[static_cast<std::size_t>(pc)];
    assert(s.ins == function.code[static_cast<std::size_t>(pc)].get());
    assert(s.to >= 0 && s.to <= n && s.other >= 0 && s.other <= n);
  }
  assert(out[static_cast<std::size_t>(n)].kind == STEP_END);
#endif
}

}  // namespace script
