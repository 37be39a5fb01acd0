// The runtime pointer of this library and the one way named calls are sent.
#include "objmodel/named_call.h"

#include <atomic>

namespace objmodel {

namespace {
// Written while the library is bound, read afterwards; atomic so tests that rebind
// it between threads stay well defined.
std::atomic<YUB_IEntry*> g_runtime{nullptr};
}  // namespace

YUB_IEntry* runtimeEntry() noexcept { return g_runtime.load(std::memory_order_acquire); }

void setRuntimeEntry(YUB_IEntry* runtime) noexcept {
  g_runtime.store(runtime, std::memory_order_release);
}

uint8_t sendCall(YUB_IEntry* target, const char* name, YUB_X* result,
                 std::initializer_list<YUB_X*> args) noexcept {
  if (target == nullptr || args.size() > YUB_MAX_ARGS) return 0;
  YUB_CallRecord record{};
  record.name = name;
  record.result = result;
  record.argc = static_cast<uint16_t>(args.size());
  int i = 0;
  for (YUB_X* arg : args) record.argv[i++] = arg;
  return target->entry(&record);
}

bool answersTrue(YUB_IEntry* target, const char* name) noexcept {
  YUB_X result;
  int32_t flag = 0;
  return sendCall(target, name, &result) == 1 && result.getInt(flag) && flag != 0;
}

}  // namespace objmodel
