// Handing new script objects out.
#include "script_calls.h"

#include "objmodel/stubs.h"

namespace five {

void handOut(YUB_IEntry* object, YUB_X& out) noexcept {
  out.setObject(object);
  if (objmodel::runtimeEntry() != nullptr) objmodel::sendRuntime_putObjIntoLC(&out);
}

bool endThroughRuntime(YUB_IEntry* object) noexcept {
  if (objmodel::runtimeEntry() == nullptr) return false;
  YUB_X held, ended;
  held.setObject(object);
  int32_t flag = 0;
  const bool listed = objmodel::sendRuntime("Runtime::decReferCountTo0", &ended, {&held}) == 1 &&
                      ended.isInt() && ended.getInt(flag) && flag == 1;
  // The object may be gone now: held only tells the runtime its address, which is unlisted.
  held.clear();
  return listed;
}

}  // namespace five
