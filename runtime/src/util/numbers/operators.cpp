// The language's operators: arithmetic, logic and assignment. The compiler emits each
// operator as one of these names and the runner calls the bound handler for every
// evaluation, so the int and real paths neither allocate nor call through the kernel.
#include <cmath>
#include <cstdint>
#include <cstring>
#include <string>
#include <string_view>

#include "platform/repeated_lines.h"
#include "util/family.h"
#include "util/handler.h"
#include "util/numbers/operands.h"
#include "util/text/text_limits.h"

namespace util {
namespace {

using namespace operands;

// Text of a string value; a null string reads as empty.
std::string_view bytesOf(const YUB_IX* v) noexcept {
  const char* s = v->getCStr();
  return s ? std::string_view(s) : std::string_view();
}

// ---- two-operand arithmetic ---------------------------------------------------------------

// Concatenation of two texts into the result, written there directly (the result may be one
// of the operands, "+=": the value takes care of that). Every value is a YUB_X. A text past
// the text limit is refused with one debug line (counted when a run repeats it), the result
// left as it was (the script engine then leaves the target of `$s = $s + 'y'` as it was too).
uint8_t setJoined(YUB_IX* result, std::string_view a, std::string_view b) noexcept {
  if (a.size() + b.size() > text::kMaxBuiltText) {
    try {
      platform::debugOutputCounted("YUB Call Err-- Util::add: a text of " +
                                   std::to_string(a.size() + b.size()) + " bytes would pass the " +
                                   std::to_string(text::kMaxBuiltText) +
                                   " a text may have, refused\n");
    } catch (...) {
    }
    return 0;
  }
  return static_cast<YUB_X*>(result)->setJoinedText(a, b);
}

// "Util::add" on anything but two numbers. Kept out of line (as the other operators' text
// paths are) so that the number paths, which run for nearly every operator a script
// evaluates, need no large stack frame.
[[gnu::noinline]] uint8_t addOther(YUB_CallRecord* r, YUB_IX* a, YUB_IX* b) noexcept {
  if (a->isString() && b->isString()) return setJoined(r->result, bytesOf(a), bytesOf(b));
  // A number beside a text joins as the text "Util::toString" gives it (a replaced
  // "Util::toString" changes it too).
  std::string number;
  if (a->isString() && b->isNumber()) {
    if (!util::textOf(r->argv[1], number)) return 0;
    return setJoined(r->result, bytesOf(a), number);
  }
  if (a->isNumber() && b->isString()) {
    if (!util::textOf(r->argv[0], number)) return 0;
    return setJoined(r->result, number, bytesOf(b));
  }
  return 0;
}

uint8_t add(YUB_IEntry*, YUB_CallRecord* r) noexcept {
  if (!argsAre(r, 2)) return 0;
  if (noResultWanted(r)) return 1;
  YUB_IX* a = arg(r, 0);
  YUB_IX* b = arg(r, 1);
  NumberPair p = readPair(a, b);
  if (p.kind == NumberPair::Ints) return answerInt(r, wrapAdd(p.i1, p.i2));
  if (p.kind == NumberPair::Reals) return answerReal(r, p.r1 + p.r2);
  return addOther(r, a, b);
}

uint8_t sub(YUB_IEntry*, YUB_CallRecord* r) noexcept {
  if (!argsAre(r, 2)) return 0;
  if (noResultWanted(r)) return 1;
  NumberPair p = readPair(arg(r, 0), arg(r, 1));
  if (p.kind == NumberPair::Ints) return answerInt(r, wrapSub(p.i1, p.i2));
  if (p.kind == NumberPair::Reals) return answerReal(r, p.r1 - p.r2);
  return 0;
}

// Longest text "Util::mul" builds.
constexpr std::size_t kMaxRepeatBytes = text::kMaxBuiltText;

// The text repeated count times (a count of 0 or less gives ""). A text too long to
// build answers 0 and leaves the result as it was.
uint8_t setRepeated(YUB_IX* result, std::string_view text, int32_t count) noexcept {
  if (count <= 0 || text.empty()) return result->setString("");
  const auto n = static_cast<std::size_t>(count);
  if (text.size() > kMaxRepeatBytes / n) return 0;
  try {
    std::string repeated;
    repeated.reserve(text.size() * n);
    for (std::size_t i = 0; i < n; ++i) repeated.append(text);
    return result->setString(repeated);
  } catch (...) {
    return 0;
  }
}

// "Util::mul" of a text and an int count; out of line as addOther.
[[gnu::noinline]] uint8_t mulOther(YUB_CallRecord* r, YUB_IX* a, YUB_IX* b) noexcept {
  int32_t count = 0;
  if (a->isInt() && b->isString() && a->getInt(count))
    return setRepeated(r->result, bytesOf(b), count);
  if (a->isString() && b->isInt() && b->getInt(count))
    return setRepeated(r->result, bytesOf(a), count);
  return 0;
}

uint8_t mul(YUB_IEntry*, YUB_CallRecord* r) noexcept {
  if (!argsAre(r, 2)) return 0;
  if (noResultWanted(r)) return 1;
  YUB_IX* a = arg(r, 0);
  YUB_IX* b = arg(r, 1);
  NumberPair p = readPair(a, b);
  if (p.kind == NumberPair::Ints) return answerInt(r, wrapMul(p.i1, p.i2));
  if (p.kind == NumberPair::Reals) return answerReal(r, p.r1 * p.r2);
  return mulOther(r, a, b);
}

// A zero divisor clears the result. The one quotient 32 bits cannot hold, INT_MIN / -1,
// wraps to INT_MIN (the division itself would trap).
uint8_t div(YUB_IEntry*, YUB_CallRecord* r) noexcept {
  if (!argsAre(r, 2)) return 0;
  if (noResultWanted(r)) return 1;
  NumberPair p = readPair(arg(r, 0), arg(r, 1));
  if (p.kind == NumberPair::Ints) {
    if (p.i2 == 0) return clearResult(r);
    return answerInt(r, wrapDiv(p.i1, p.i2));
  }
  if (p.kind == NumberPair::Reals) {
    if (p.r2 == 0.0) return clearResult(r);
    return answerReal(r, p.r1 / p.r2);
  }
  return 0;
}

// Ints only; the remainder takes the dividend's sign. INT_MIN % -1 gives 0.
uint8_t mod(YUB_IEntry*, YUB_CallRecord* r) noexcept {
  if (!argsAre(r, 2)) return 0;
  if (noResultWanted(r)) return 1;
  NumberPair p = readPair(arg(r, 0), arg(r, 1));
  if (p.kind != NumberPair::Ints) return 0;
  if (p.i2 == 0) return clearResult(r);
  return answerInt(r, wrapMod(p.i1, p.i2));
}

// base^exponent modulo 2^32 by square-and-multiply: the same wrapped product as
// multiplying exponent times, in at most 31 steps.
int32_t wrappedPower(int32_t base, int32_t exponent) noexcept {
  uint32_t result = 1;
  uint32_t square = static_cast<uint32_t>(base);
  for (auto e = static_cast<uint32_t>(exponent); e != 0; e >>= 1) {
    if (e & 1u) result *= square;
    square *= square;
  }
  return static_cast<int32_t>(result);
}

// A negative exponent clears the result. Between ints a zero base or exponent gives 0.
uint8_t pow(YUB_IEntry*, YUB_CallRecord* r) noexcept {
  if (!argsAre(r, 2)) return 0;
  if (noResultWanted(r)) return 1;
  NumberPair p = readPair(arg(r, 0), arg(r, 1));
  if (p.kind == NumberPair::Ints) {
    if (p.i2 < 0) return clearResult(r);
    if (p.i1 == 0 || p.i2 == 0) return answerInt(r, 0);
    return answerInt(r, wrappedPower(p.i1, p.i2));
  }
  if (p.kind == NumberPair::Reals) {
    if (p.r2 < 0.0) return clearResult(r);
    return answerReal(r, std::pow(p.r1, p.r2));
  }
  return 0;
}

uint8_t min(YUB_IEntry*, YUB_CallRecord* r) noexcept {
  if (!argsAre(r, 2)) return 0;
  if (noResultWanted(r)) return 1;
  NumberPair p = readPair(arg(r, 0), arg(r, 1));
  if (p.kind == NumberPair::Ints) return answerInt(r, p.i1 < p.i2 ? p.i1 : p.i2);
  if (p.kind == NumberPair::Reals) return answerReal(r, p.r1 < p.r2 ? p.r1 : p.r2);
  return 0;
}

uint8_t max(YUB_IEntry*, YUB_CallRecord* r) noexcept {
  if (!argsAre(r, 2)) return 0;
  if (noResultWanted(r)) return 1;
  NumberPair p = readPair(arg(r, 0), arg(r, 1));
  if (p.kind == NumberPair::Ints) return answerInt(r, p.i1 > p.i2 ? p.i1 : p.i2);
  if (p.kind == NumberPair::Reals) return answerReal(r, p.r1 > p.r2 ? p.r1 : p.r2);
  return 0;
}

// ---- logic and signs ----------------------------------------------------------------------

// Zero tests of the logical operators: Other for a non-number; a NaN is non-zero.
enum class Truth : uint8_t { Zero, NonZero, Other };

Truth truthOf(const YUB_IX* v) noexcept {
  Number n = readNumber(v);
  if (n.kind == Number::Int) return n.i == 0 ? Truth::Zero : Truth::NonZero;
  if (n.kind == Number::Real) return n.r == 0.0 ? Truth::Zero : Truth::NonZero;
  return Truth::Other;
}

uint8_t logicalAnd(YUB_IEntry*, YUB_CallRecord* r) noexcept {
  if (!argsAre(r, 2)) return 0;
  if (noResultWanted(r)) return 1;
  Truth a = truthOf(arg(r, 0));
  if (a == Truth::Zero) return answerInt(r, 0);
  Truth b = truthOf(arg(r, 1));
  if (b == Truth::Zero) return answerInt(r, 0);
  if (a == Truth::Other || b == Truth::Other) return 0;
  return answerInt(r, 1);
}

uint8_t logicalOr(YUB_IEntry*, YUB_CallRecord* r) noexcept {
  if (!argsAre(r, 2)) return 0;
  if (noResultWanted(r)) return 1;
  Truth a = truthOf(arg(r, 0));
  if (a == Truth::NonZero) return answerInt(r, 1);
  Truth b = truthOf(arg(r, 1));
  if (b == Truth::NonZero) return answerInt(r, 1);
  if (a == Truth::Other || b == Truth::Other) return 0;
  return answerInt(r, 0);
}

// An int gives an int, a real gives a REAL 1.0 or 0.0.
uint8_t logicalNot(YUB_IEntry*, YUB_CallRecord* r) noexcept {
  if (!argsAre(r, 1)) return 0;
  if (noResultWanted(r)) return 1;
  Number n = readNumber(arg(r, 0));
  if (n.kind == Number::Int) return answerInt(r, n.i == 0 ? 1 : 0);
  if (n.kind == Number::Real) return answerReal(r, n.r == 0.0 ? 1.0 : 0.0);
  return 0;
}

uint8_t negative(YUB_IEntry*, YUB_CallRecord* r) noexcept {
  if (!argsAre(r, 1)) return 0;
  if (noResultWanted(r)) return 1;
  Number n = readNumber(arg(r, 0));
  if (n.kind == Number::Int) return answerInt(r, wrapNeg(n.i));
  if (n.kind == Number::Real) return answerReal(r, -n.r);
  return 0;
}

// The absolute value of INT_MIN wraps to INT_MIN, as its negation does.
uint8_t abs(YUB_IEntry*, YUB_CallRecord* r) noexcept {
  if (!argsAre(r, 1)) return 0;
  if (noResultWanted(r)) return 1;
  Number n = readNumber(arg(r, 0));
  if (n.kind == Number::Int) return answerInt(r, n.i < 0 ? wrapNeg(n.i) : n.i);
  if (n.kind == Number::Real) return answerReal(r, std::fabs(n.r));
  return 0;
}

// ---- assignment -----------------------------------------------------------------------------

// The value comes first, the target second: the target takes a copy of the value.
uint8_t assignValue(YUB_IEntry*, YUB_CallRecord* r) noexcept {
  if (!argsAre(r, 2)) return 0;
  return arg(r, 1)->assign(arg(r, 0));
}

// target op= operand: the operator's handler runs with the target as its result. It is
// called directly, so a replaced operator name does not change the compound form.
template <YUB_Handler Op>
uint8_t compound(YUB_IEntry* self, YUB_CallRecord* r) noexcept {
  if (!argsAre(r, 2)) return 0;
  YUB_CallRecord inner{};
  inner.name = r->name;
  inner.result = r->argv[0];
  inner.argc = 2;
  inner.argv[0] = r->argv[0];
  inner.argv[1] = r->argv[1];
  return Op(self, &inner);
}

template <int32_t Step>
uint8_t increment(YUB_IEntry*, YUB_CallRecord* r) noexcept {
  if (!argsAre(r, 1)) return 0;
  YUB_IX* target = arg(r, 0);
  Number n = readNumber(target);
  if (n.kind == Number::Int) return target->setInt(wrapAdd(n.i, Step));
  if (n.kind == Number::Real) return target->setReal(n.r + Step);
  return 0;
}

// The two values exchange their contents through a temporary copy.
uint8_t swap(YUB_IEntry*, YUB_CallRecord* r) noexcept {
  if (!argsAre(r, 2)) return 0;
  YUB_X held;
  held.assign(arg(r, 0));
  arg(r, 0)->assign(arg(r, 1));
  arg(r, 1)->assign(&held);
  return 1;
}

constexpr Row kRows[] = {
    {"Util::and", &logicalAnd},
    {"Util::or", &logicalOr},
    {"Util::add", &add},
    {"Util::sub", &sub},
    {"Util::negative", &negative},
    {"Util::not", &logicalNot},
    {"Util::mul", &mul},
    {"Util::div", &div},
    {"Util::mod", &mod},
    {"Util::abs", &abs},
    {"Util::min", &min},
    {"Util::max", &max},
    {"Util::swap", &swap},
    {"Util::pow", &pow},
    {"Util::=", &assignValue},
    {"Util::+=", &compound<&add>},
    {"Util::-=", &compound<&sub>},
    {"Util::*=", &compound<&mul>},
    {"Util::/=", &compound<&div>},
    {"Util::++", &increment<1>},
    {"Util::--", &increment<-1>},
};

}  // namespace

std::span<const Row> operatorRows() { return kRows; }

}  // namespace util
