// The application object's registration.
#include "browser/core/app_object.h"

#include "objmodel/named_call.h"
#include "objmodel/value.h"

namespace browser {

bool registerAppObject(YUB_IEntry* frameFace) {
  if (frameFace == nullptr) return false;
  // The frame is never in the life-cycle list, so the runtime answers the counting calls
  // (the value's own and the explicit one) with 0 and its lifetime stays its window's.
  YUB_X app(frameFace);
  objmodel::sendRuntime("Runtime::incReferCount", nullptr, {&app});
  return objmodel::sendRuntime("Util::setApp", nullptr, {&app}) == 1;
}

void unregisterAppObject() {
  YUB_X none(static_cast<YUB_IEntry*>(nullptr));
  objmodel::sendRuntime("Util::setApp", nullptr, {&none});
}

}  // namespace browser
