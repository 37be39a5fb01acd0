// The record of built-in operator handlers: one slot per operator, written when the utility
// module is made and read by link passes, possibly on other threads.
#include "platform/builtin_ops.h"

#include <atomic>
#include <cstring>

namespace platform {
namespace {

// Slot 0 is never written or read: recordBuiltinOperator rejects index 0 and both scans start at
// 1.
constexpr auto kCount = static_cast<std::size_t>(BuiltinOperator::Count);

// Static storage starts every slot null, so an operator reads as unrecorded until
// recordBuiltinOperator stores a handler; its release store pairs with the acquire load in
// builtinOperatorOf.
std::atomic<const void*> g_handlers[kCount];

struct NamedOperator {
  const char* name;
  BuiltinOperator op;
};

// Looked up by a linear scan with exact, case-sensitive matching: "Util::add" gives Add,
// "util::add" gives None.
constexpr NamedOperator kNames[] = {
    {"Util::=", BuiltinOperator::Assign},        {"Util::add", BuiltinOperator::Add},
    {"Util::sub", BuiltinOperator::Sub},         {"Util::mul", BuiltinOperator::Mul},
    {"Util::div", BuiltinOperator::Div},         {"Util::mod", BuiltinOperator::Mod},
    {"Util::==", BuiltinOperator::Equal},        {"Util::!=", BuiltinOperator::NotEqual},
    {"Util::<", BuiltinOperator::Less},          {"Util::<=", BuiltinOperator::LessEqual},
    {"Util::>", BuiltinOperator::Greater},       {"Util::>=", BuiltinOperator::GreaterEqual},
    {"Util::++", BuiltinOperator::Increment},    {"Util::--", BuiltinOperator::Decrement},
    {"Util::negative", BuiltinOperator::Negative}, {"Util::and", BuiltinOperator::And},
    {"Util::or", BuiltinOperator::Or},           {"Util::not", BuiltinOperator::Not},
    {"Util::+=", BuiltinOperator::AddAssign},    {"Util::-=", BuiltinOperator::SubAssign},
    {"Util::*=", BuiltinOperator::MulAssign},    {"Util::/=", BuiltinOperator::DivAssign},
};

}  // namespace

BuiltinOperator builtinOperatorNamed(const char* name) noexcept {
  if (name == nullptr) return BuiltinOperator::None;
  for (const NamedOperator& row : kNames)
    if (std::strcmp(row.name, name) == 0) return row.op;
  return BuiltinOperator::None;
}

// A later handler for the same operator replaces the earlier one; a null handler or an
// out-of-range operator is ignored.
void recordBuiltinOperator(BuiltinOperator op, const void* handler) noexcept {
  const auto index = static_cast<std::size_t>(op);
  if (handler == nullptr || index == 0 || index >= kCount) return;
  g_handlers[index].store(handler, std::memory_order_release);
}

// The compare-exchange clears only slots still holding this handler, so a slot that meanwhile took
// another handler keeps it; a handler recorded for several operators leaves every one of them.
void forgetBuiltinOperator(const void* handler) noexcept {
  if (handler == nullptr) return;
  for (std::size_t i = 1; i < kCount; ++i) {
    const void* expected = handler;
    g_handlers[i].compare_exchange_strong(expected, nullptr, std::memory_order_acq_rel);
  }
}

// When one handler sits in several slots, the lowest index wins.
BuiltinOperator builtinOperatorOf(const void* handler) noexcept {
  if (handler == nullptr) return BuiltinOperator::None;
  for (std::size_t i = 1; i < kCount; ++i)
    if (g_handlers[i].load(std::memory_order_acquire) == handler)
      return static_cast<BuiltinOperator>(i);
  return BuiltinOperator::None;
}

}  // namespace platform
