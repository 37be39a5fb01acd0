// The per-process record of the runtime's own operator handlers. The utility module records
// each built-in operator handler when it is made; the script engine asks, for a call its link
// pass bound, whether the bound handler is one of them, and may then evaluate number operands
// itself, exactly as that handler would. A handler that replaced an operator name before the
// link is not recorded, so calls bound to it keep going through it.
//
// The integer arithmetic both sides share lives here too, once: the handlers and the
// engine's own evaluation must give the same wrapped int for the same operands.
#pragma once
#include <cstdint>

#include "platform/export.h"

namespace platform {

enum class BuiltinOperator : uint8_t {
  None = 0,
  Assign,        // "Util::="
  Add,           // "Util::add"
  Sub,           // "Util::sub"
  Mul,           // "Util::mul"
  Div,           // "Util::div"
  Mod,           // "Util::mod"
  Equal,         // "Util::=="
  NotEqual,      // "Util::!="
  Less,          // "Util::<"
  LessEqual,     // "Util::<="
  Greater,       // "Util::>"
  GreaterEqual,  // "Util::>="
  Increment,     // "Util::++"
  Decrement,     // "Util::--"
  Negative,      // "Util::negative"
  And,           // "Util::and"
  Or,            // "Util::or"
  Not,           // "Util::not"
  AddAssign,     // "Util::+=" (target first, operand second; no result)
  SubAssign,     // "Util::-="
  MulAssign,     // "Util::*="
  DivAssign,     // "Util::/="
  Count
};

// The operator a "Util::" name denotes; None for any other name.
PLATFORM_API BuiltinOperator builtinOperatorNamed(const char* name) noexcept;

// Records handler as the runtime's own handler of op (a later record of the same op
// replaces it). A null handler or None records nothing.
PLATFORM_API void recordBuiltinOperator(BuiltinOperator op, const void* handler) noexcept;

// Forgets handler wherever it is recorded: the library that holds it is about to go.
PLATFORM_API void forgetBuiltinOperator(const void* handler) noexcept;

// The operator whose recorded handler is handler; None when it is no recorded handler.
PLATFORM_API BuiltinOperator builtinOperatorOf(const void* handler) noexcept;

// Operands the operator takes: 1 for ++, --, unary minus and not, else 2.
constexpr int builtinOperandCount(BuiltinOperator op) noexcept {
  return op == BuiltinOperator::Increment || op == BuiltinOperator::Decrement ||
                 op == BuiltinOperator::Negative || op == BuiltinOperator::Not
             ? 1
             : 2;
}

// Whether the operator writes into its first operand instead of a result: "=" writes its
// second, ++ and -- and the compound assignments their first; every other operator only
// reads its operands and answers in its result.
constexpr bool builtinWritesOperand(BuiltinOperator op) noexcept {
  return op == BuiltinOperator::Assign || op == BuiltinOperator::Increment ||
         op == BuiltinOperator::Decrement || op == BuiltinOperator::AddAssign ||
         op == BuiltinOperator::SubAssign || op == BuiltinOperator::MulAssign ||
         op == BuiltinOperator::DivAssign;
}

// 32-bit integer arithmetic modulo 2^32, as the handlers and the engine's own evaluation
// both compute it (signed overflow is undefined in C++; the unsigned operation and the
// conversion back are not). Inline: the engine evaluates these inside its instruction loop.
constexpr int32_t wrapAdd(int32_t a, int32_t b) noexcept {
  return static_cast<int32_t>(static_cast<uint32_t>(a) + static_cast<uint32_t>(b));
}
constexpr int32_t wrapSub(int32_t a, int32_t b) noexcept {
  return static_cast<int32_t>(static_cast<uint32_t>(a) - static_cast<uint32_t>(b));
}
constexpr int32_t wrapMul(int32_t a, int32_t b) noexcept {
  return static_cast<int32_t>(static_cast<uint32_t>(a) * static_cast<uint32_t>(b));
}
constexpr int32_t wrapNeg(int32_t a) noexcept {
  return static_cast<int32_t>(0u - static_cast<uint32_t>(a));
}
// Quotient and remainder for a divisor other than 0 (what a zero divisor gives is the
// caller's). The one quotient 32 bits cannot hold, INT_MIN / -1, wraps to INT_MIN, and
// INT_MIN % -1 gives 0 (the machine's division would trap on both). The remainder takes
// the dividend's sign.
constexpr int32_t wrapDiv(int32_t a, int32_t b) noexcept { return b == -1 ? wrapNeg(a) : a / b; }
constexpr int32_t wrapMod(int32_t a, int32_t b) noexcept { return b == -1 ? 0 : a % b; }

}  // namespace platform
