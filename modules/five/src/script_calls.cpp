// Handing new script objects out.
#include "script_calls.h"

#include "objmodel/stubs.h"

namespace five {

void handOut(YUB_IEntry* object, YUB_X& out) noexcept {
  out.setObject(object);
  if (objmodel::runtimeEntry() != nullptr) objmodel::sendRuntime_putObjIntoLC(&out);
}

}  // namespace five
