// Sending named calls, this library's runtime pointer, and the checks every handler
// makes on the record it receives.
#pragma once
#include <cstdint>
#include <initializer_list>

#include "objmodel/abi.h"
#include "objmodel/value.h"

namespace objmodel {

// The library's one pointer to the runtime's entry; null until the host or module
// binding sets it. While it is null values count no references and nothing is sent
// to the runtime.
YUB_IEntry* runtimeEntry() noexcept;
void setRuntimeEntry(YUB_IEntry* runtime) noexcept;

// Builds a record on the stack and hands it to target's entry. Answers the target's
// byte, or 0 without sending when target is null or more than YUB_MAX_ARGS arguments
// are given.
uint8_t sendCall(YUB_IEntry* target, const char* name, YUB_X* result,
                 std::initializer_list<YUB_X*> args = {}) noexcept;

// sendCall to the runtime pointer.
inline uint8_t sendRuntime(const char* name, YUB_X* result,
                           std::initializer_list<YUB_X*> args = {}) noexcept {
  return sendCall(runtimeEntry(), name, result, args);
}

// The gate every table-driven entry applies before looking a name up: a name is present
// and the count is within the record's ten slots.
inline bool recordIsSound(const YUB_CallRecord* record) noexcept {
  return record != nullptr && record->name != nullptr && record->argc <= YUB_MAX_ARGS;
}

// The handler's own checks, in the order of the handler convention: the count first,
// then each argument it reads must be present.
inline bool argcIs(const YUB_CallRecord* record, uint16_t count) noexcept {
  return record->argc == count;
}
inline YUB_X* argAt(const YUB_CallRecord* record, int index) noexcept {
  return index < record->argc ? record->argv[index] : nullptr;
}
inline bool argsPresent(const YUB_CallRecord* record) noexcept {
  for (uint16_t i = 0; i < record->argc; ++i)
    if (record->argv[i] == nullptr) return false;
  return true;
}

// The flag shape: the call answered 1 and its result converts to a non-zero int.
bool answersTrue(YUB_IEntry* target, const char* name) noexcept;

}  // namespace objmodel
