// Steps: the form the instruction loop runs. A function's instructions are turned into one
// step each, once per frame binding (FrameStorage), with everything the loop would otherwise
// work out at every instruction decided up front: the operator a call was bound to picks
// the step's own kind, control targets are resolved to positions inside the list (a target
// outside it becomes the end step), and a comparison or logical operator whose result the
// next control instruction tests is one step that branches at once.
//
// Step i stands for instruction i, so positions (what quiet points, frame.pc and the
// boundary checks use) are the instruction indexes; one extra end step follows the last.
// A step whose quick path does not apply runs the instruction's own general path, which
// gives exactly what the instruction loop always gave.
#pragma once
#include <cstdint>
#include <vector>

#include "script/program.h"

namespace script {

// The step kinds, defined once: the kind and, for an operator step, the runtime operator
// (platform::BuiltinOperator) it answers.
#define SCRIPT_STEPS(X)                                                          \
  X(END, None)          /* past the last instruction: the frame ends */          \
  X(SKIP, None)         /* a kind the loop does nothing for */                   \
  X(CALL, None)         /* any call that is not an operator step */              \
  X(ELEMENT, None)      /* "getPtr" with one operand: `$a[$i]`, `$p.x` */          \
  X(OPERATOR, None)     /* an operator call in its general form */               \
  X(ASSIGN, Assign)                                                              \
  X(INCREMENT, Increment)                                                        \
  X(DECREMENT, Decrement)                                                        \
  X(NEGATIVE, Negative)                                                          \
  X(NOT, Not)                                                                    \
  /* compound assignments: the target (a) takes the answer; no result */         \
  X(ADD_ASSIGN, AddAssign)                                                       \
  X(SUB_ASSIGN, SubAssign)                                                       \
  X(MUL_ASSIGN, MulAssign)                                                       \
  X(DIV_ASSIGN, DivAssign)                                                       \
  /* from here on to the fused kinds every operator has a result and two operands */ \
  X(ADD, Add)                                                                    \
  X(SUB, Sub)                                                                    \
  X(MUL, Mul)                                                                    \
  X(DIV, Div)                                                                    \
  X(MOD, Mod)                                                                    \
  X(EQUAL, Equal)                                                                \
  X(NOT_EQUAL, NotEqual)                                                         \
  X(LESS, Less)                                                                  \
  X(LESS_EQUAL, LessEqual)                                                       \
  X(GREATER, Greater)                                                            \
  X(GREATER_EQUAL, GreaterEqual)                                                 \
  /* arithmetic followed by the assignment of its answer, which only that assignment \
     reads (`$j = $j + $i`): `result` is the assignment's target. A number answer goes \
     into the target (references followed) at once and the assignment's step is       \
     skipped; anything else takes the instruction's own path, which writes the answer \
     where the instruction writes it, and the assignment's step runs after it. */      \
  X(ADD_INTO, Add)                                                               \
  X(SUB_INTO, Sub)                                                               \
  X(MUL_INTO, Mul)                                                               \
  X(DIV_INTO, Div)                                                               \
  X(MOD_INTO, Mod)                                                               \
  X(AND, And)           /* both operands evaluated before: no short circuit */   \
  X(OR, Or)                                                                      \
  /* a comparison or logical operator followed by a branch on its result: both in \
     one step */                                                                 \
  X(BRANCH_EQUAL, Equal)                                                         \
  X(BRANCH_NOT_EQUAL, NotEqual)                                                  \
  X(BRANCH_LESS, Less)                                                           \
  X(BRANCH_LESS_EQUAL, LessEqual)                                                \
  X(BRANCH_GREATER, Greater)                                                     \
  X(BRANCH_GREATER_EQUAL, GreaterEqual)                                          \
  X(BRANCH_AND, And)                                                             \
  X(BRANCH_OR, Or)                                                               \
  X(BRANCH_NOT, Not)                                                             \
  X(BRANCH, None)       /* if, if-else, while, do-while: a test and two targets */ \
  X(JUMP, None)         /* jump, continue, break */                              \
  X(RETURN, None)                                                                \
  X(DATABLOCK, None)

enum StepKind : uint8_t {
#define SCRIPT_STEP_ENUM(kind, op) STEP_##kind,
  SCRIPT_STEPS(SCRIPT_STEP_ENUM)
#undef SCRIPT_STEP_ENUM
  STEP_KIND_COUNT
};

// The dump name of a step kind ("BRANCH_LESS"); "?" for a number that is none.
const char* stepName(uint8_t kind) noexcept;

// A return step's slot that lay past the function's slots when the steps were made.
inline constexpr int32_t kReturnChecked = -2;

struct Step {
  uint8_t kind = STEP_END;
  // For jumps and branches: whether `to` / `other` lies at or before this step, so that
  // taking it passes an instruction boundary check (every backward jump has one).
  uint8_t toBack = 0;
  uint8_t otherBack = 0;

  // Operator and element steps: the result slot (-1: none). A fused comparison's is -1 when
  // only its branch tests it and nothing else leads to that branch: the step branches
  // without writing it.
  int32_t result = -1;
  // operator steps: the operands; branches: the tested slot; return: the returned slot
  // (-1: none; kReturnChecked: one past the function's slots when lowered, checked when run);
  int32_t a = -1;
  int32_t b = -1;       // element steps: the object (a) and the key (b)
  int32_t to = 0;       // jumps: the target; branches: where a true test goes
  int32_t other = 0;    // branches: where a false test goes
  tagINSTRUCTION* ins = nullptr;  // the instruction the step stands for (null for END)
};

// The steps of a function whose instructions are all present and name only slots below
// slotCount (see ScriptFrame::slotsChecked): one per instruction, then the end step.
void lowerFunction(const tagFUNCINFO& function, std::vector<Step>& out);

}  // namespace script
