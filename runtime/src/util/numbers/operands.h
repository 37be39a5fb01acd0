// Reading the operands of the operator and number services: the kind tests in the one
// order every two-number service uses, and 32-bit integer arithmetic that wraps
// (platform/builtin_ops.h).
// Everything here is inline and allocation-free: these run for every operator a script
// evaluates.
#pragma once
#include <cstdint>

#include "objmodel/abi.h"
#include "objmodel/value.h"
#include "platform/builtin_ops.h"

namespace util::operands {

// The argument at index as the value interface (arguments may come from another library,
// so they are read only through its virtual operations).
inline YUB_IX* arg(const YUB_CallRecord* record, int index) noexcept {
  return record->argv[index];
}

// Two operands as the two-number services test them: two ints first, then two numbers
// of which at least one is a real (both read as doubles, an int widening exactly).
struct NumberPair {
  enum Kind : uint8_t { Ints, Reals, Other };
  Kind kind = Other;
  int32_t i1 = 0, i2 = 0;
  double r1 = 0.0, r2 = 0.0;
};

inline NumberPair readPair(const YUB_IX* a, const YUB_IX* b) noexcept {
  NumberPair p;
  if (a->isInt() && b->isInt()) {
    if (a->getInt(p.i1) && b->getInt(p.i2)) p.kind = NumberPair::Ints;
  } else if (a->isNumber() && b->isNumber()) {
    if (a->getNumber(p.r1) && b->getNumber(p.r2)) p.kind = NumberPair::Reals;
  }
  return p;
}

// One number: Int, Real or neither.
struct Number {
  enum Kind : uint8_t { Int, Real, Other };
  Kind kind = Other;
  int32_t i = 0;
  double r = 0.0;
};

inline Number readNumber(const YUB_IX* v) noexcept {
  Number n;
  if (v->isInt()) {
    if (v->getInt(n.i)) n.kind = Number::Int;
  } else if (v->isReal()) {
    if (v->getReal(n.r)) n.kind = Number::Real;
  }
  return n;
}

// Any number as a double; false for other kinds.
inline bool readReal(const YUB_IX* v, double& out) noexcept {
  return v->isNumber() && v->getNumber(out);
}

// Integer arithmetic modulo 2^32: the one copy the engine's own evaluation uses too.
using platform::wrapAdd;
using platform::wrapDiv;
using platform::wrapMod;
using platform::wrapMul;
using platform::wrapNeg;
using platform::wrapSub;

// The cleared failure: the result becomes none and the call answers 0.
inline uint8_t clearResult(YUB_CallRecord* record) noexcept {
  record->result->clear();
  return 0;
}

}  // namespace util::operands
