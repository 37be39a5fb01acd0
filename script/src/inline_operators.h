// The runtime's own operators evaluated inside the instruction loop for int and real
// operands. Used only for a call the link pass bound to the runtime's own handler of the
// operator (CallLayout::builtinOp): every case answered here gives exactly what that handler
// gives, and every other case (texts, none, objects, zero divisors, INT_MIN / -1, a result
// value that owns a text or an object) is left to the handler.
#pragma once
#include <cstdint>

#include "objmodel/abi.h"
#include "objmodel/value.h"
#include "platform/builtin_ops.h"

namespace script::inline_ops {

// Integer arithmetic modulo 2^32: the runtime's handlers' own copy.
using platform::wrapAdd;
using platform::wrapDiv;
using platform::wrapMod;
using platform::wrapMul;
using platform::wrapSub;

// setInt and setReal (called as YUB_X's own, not through the table), always inline: the
// instruction loop is one large function, where the compiler's growth limits would
// otherwise leave some of these two-store writes as calls.
[[gnu::always_inline, gnu::flatten]] inline uint8_t putInt(YUB_X* v, int32_t n) noexcept {
  return v->YUB_X::setInt(n);
}
[[gnu::always_inline, gnu::flatten]] inline uint8_t putReal(YUB_X* v, double d) noexcept {
  return v->YUB_X::setReal(d);
}

// The answer when the loop evaluated the call itself; kHandler when the handler must run.
inline constexpr int kHandler = -1;

// Two operands as the handlers read them: two ints, else two numbers (at least one real)
// read as doubles.
struct Operands {
  enum Kind : uint8_t { Ints, Reals, Other } kind = Other;
  int32_t i1 = 0, i2 = 0;
  double r1 = 0.0, r2 = 0.0;
};

[[gnu::always_inline]] inline Operands readOperands(const YUB_X* a, const YUB_X* b) noexcept {
  Operands p;
  if (a->isInt() && b->isInt()) {
    p.i1 = a->intOfInt();
    p.i2 = b->intOfInt();
    p.kind = Operands::Ints;
  } else if (a->isNumber() && b->isNumber()) {
    p.r1 = a->realOfNumber();
    p.r2 = b->realOfNumber();
    p.kind = Operands::Reals;
  }
  return p;
}

// Writes into the record's result. A result that owns something (a text, an object) goes
// to the handler, so that releasing it stays the handler's business.
[[gnu::always_inline]] inline int answerInt(YUB_X* result, int32_t v) noexcept {
  if (result->isString() || result->isObject()) return kHandler;
  return putInt(result, v);
}
[[gnu::always_inline]] inline int answerReal(YUB_X* result, double v) noexcept {
  if (result->isString() || result->isObject()) return kHandler;
  return putReal(result, v);
}

// The zero test of the logical operators: Other for a value that is no number; a NaN is
// non-zero.
enum class Truth : uint8_t { Zero, NonZero, Other };

[[gnu::always_inline]] inline Truth truthOf(const YUB_X* v) noexcept {
  if (v->isInt()) return v->intOfInt() == 0 ? Truth::Zero : Truth::NonZero;
  if (v->isReal()) return v->realOfNumber() == 0.0 ? Truth::Zero : Truth::NonZero;
  return Truth::Other;
}

// A compound assignment: the operator's answer written into the target a itself, which
// holds a number whenever both operands read as numbers.
#define YUB_INLINE_COMPOUND(name, onInts, onReals)              \
    case BuiltinOperator::name: {                               \
      const Operands p = readOperands(a, b);                    \
      if (p.kind == Operands::Ints) { onInts; }                 \
      if (p.kind == Operands::Reals) { onReals; }               \
      return kHandler;                                          \
    }

// The answer of one operator call: a and b are the dereferenced operand values (b null for
// a one-operand operator), result the result slot's value (null: no result wanted), as the
// call instruction passes them to the handler. A number is read as getInt and getNumber
// give it (for a real, what getReal gives), without an out-parameter. A compound
// assignment ("+=") has no result: its target a takes the answer, as its handler runs the
// operator with the target as the result.
[[gnu::always_inline]] inline int evaluate(uint8_t op, YUB_X* result, YUB_X* a,
                                           YUB_X* b) noexcept {
  using platform::BuiltinOperator;
  switch (static_cast<BuiltinOperator>(op)) {
    case BuiltinOperator::Assign:  // value first, target second
      if (b->isString() || b->isObject()) return kHandler;
      if (a->isInt()) return putInt(b, a->intOfInt());
      if (a->isReal()) return putReal(b, a->realOfNumber());
      return kHandler;
    case BuiltinOperator::Increment:  // no result: the operand itself changes
      if (a->isInt()) return putInt(a, wrapAdd(a->intOfInt(), 1));
      if (a->isReal()) return putReal(a, a->realOfNumber() + 1);
      return kHandler;
    case BuiltinOperator::Decrement:
      if (a->isInt()) return putInt(a, wrapAdd(a->intOfInt(), -1));
      if (a->isReal()) return putReal(a, a->realOfNumber() - 1);
      return kHandler;
    case BuiltinOperator::Negative:
      if (result == nullptr) return 1;
      if (a->isInt() && a->intOfInt() != INT32_MIN) return answerInt(result, -a->intOfInt());
      if (a->isReal()) return answerReal(result, -a->realOfNumber());
      return kHandler;
    // Two-operand operators that only answer: no result wanted answers at once. One switch
    // for all the operators, so the loop dispatches once per instruction.
#define YUB_INLINE_BINARY(name, onInts, onReals)               \
    case BuiltinOperator::name: {                               \
      if (result == nullptr) return 1;                          \
      const Operands p = readOperands(a, b);                    \
      if (p.kind == Operands::Ints) { onInts; }                 \
      if (p.kind == Operands::Reals) { onReals; }               \
      return kHandler;                                          \
    }
    YUB_INLINE_BINARY(Add, return answerInt(result, wrapAdd(p.i1, p.i2)),
                      return answerReal(result, p.r1 + p.r2))
    YUB_INLINE_BINARY(Sub, return answerInt(result, wrapSub(p.i1, p.i2)),
                      return answerReal(result, p.r1 - p.r2))
    YUB_INLINE_BINARY(Mul, return answerInt(result, wrapMul(p.i1, p.i2)),
                      return answerReal(result, p.r1 * p.r2))
    // Zero divisors and INT_MIN / -1: the handler. Mod takes ints only.
    YUB_INLINE_BINARY(Div, if (p.i2 != 0 && p.i2 != -1) return answerInt(result, wrapDiv(p.i1, p.i2)),
                      if (p.r2 != 0.0) return answerReal(result, p.r1 / p.r2))
    YUB_INLINE_BINARY(Mod, if (p.i2 != 0 && p.i2 != -1) return answerInt(result, wrapMod(p.i1, p.i2)),
                      return kHandler)
    YUB_INLINE_BINARY(Equal, return answerInt(result, p.i1 == p.i2),
                      return answerInt(result, p.r1 == p.r2))
    YUB_INLINE_BINARY(NotEqual, return answerInt(result, p.i1 != p.i2),
                      return answerInt(result, p.r1 != p.r2))
    YUB_INLINE_BINARY(Less, return answerInt(result, p.i1 < p.i2),
                      return answerInt(result, p.r1 < p.r2))
    YUB_INLINE_BINARY(LessEqual, return answerInt(result, p.i1 <= p.i2),
                      return answerInt(result, p.r1 <= p.r2))
    YUB_INLINE_BINARY(Greater, return answerInt(result, p.i1 > p.i2),
                      return answerInt(result, p.r1 > p.r2))
    YUB_INLINE_BINARY(GreaterEqual, return answerInt(result, p.i1 >= p.i2),
                      return answerInt(result, p.r1 >= p.r2))
#undef YUB_INLINE_BINARY
    // Both operands are always evaluated before the operator runs: the first one decides
    // only which answer is given, never whether the second was computed.
    case BuiltinOperator::And: {
      if (result == nullptr) return 1;
      const Truth first = truthOf(a);
      if (first == Truth::Zero) return answerInt(result, 0);
      const Truth second = truthOf(b);
      if (second == Truth::Zero) return answerInt(result, 0);
      if (first == Truth::Other || second == Truth::Other) return kHandler;
      return answerInt(result, 1);
    }
    case BuiltinOperator::Or: {
      if (result == nullptr) return 1;
      const Truth first = truthOf(a);
      if (first == Truth::NonZero) return answerInt(result, 1);
      const Truth second = truthOf(b);
      if (second == Truth::NonZero) return answerInt(result, 1);
      if (first == Truth::Other || second == Truth::Other) return kHandler;
      return answerInt(result, 0);
    }
    case BuiltinOperator::Not:  // an int answers an int, a real a real
      if (result == nullptr) return 1;
      if (a->isInt()) return answerInt(result, a->intOfInt() == 0 ? 1 : 0);
      if (a->isReal()) return answerReal(result, a->realOfNumber() == 0.0 ? 1.0 : 0.0);
      return kHandler;
    YUB_INLINE_COMPOUND(AddAssign, return putInt(a, wrapAdd(p.i1, p.i2)),
                        return putReal(a, p.r1 + p.r2))
    YUB_INLINE_COMPOUND(SubAssign, return putInt(a, wrapSub(p.i1, p.i2)),
                        return putReal(a, p.r1 - p.r2))
    YUB_INLINE_COMPOUND(MulAssign, return putInt(a, wrapMul(p.i1, p.i2)),
                        return putReal(a, p.r1 * p.r2))
    // A zero divisor clears the target: the handler's.
    YUB_INLINE_COMPOUND(DivAssign, if (p.i2 != 0 && p.i2 != -1) return putInt(a, wrapDiv(p.i1, p.i2)),
                        if (p.r2 != 0.0) return putReal(a, p.r1 / p.r2))
    default:
      return kHandler;
  }
}
#undef YUB_INLINE_COMPOUND

}  // namespace script::inline_ops
