// Sending one record straight to an object's entry with the argument values in place, the
// list built at run time (objmodel::sendCall takes a fixed list and checks target and count).
#pragma once
#include <cstddef>
#include <cstdint>
#include <vector>

#include "objmodel/abi.h"
#include "objmodel/value.h"

namespace yubtest {

// Sends name to target with the values as arguments (in place, not copied).
inline uint8_t call(YUB_IEntry* target, const char* name, YUB_X* result,
                    std::vector<YUB_X*> args = {}) {
  YUB_CallRecord record{};
  record.name = name;
  record.result = result;
  record.argc = static_cast<uint16_t>(args.size());
  for (std::size_t i = 0; i < args.size() && i < YUB_MAX_ARGS; ++i) record.argv[i] = args[i];
  return target->entry(&record);
}

}  // namespace yubtest
