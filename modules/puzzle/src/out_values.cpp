// Making out values hold objects.
#include "out_values.h"

#include "objmodel/stubs.h"

namespace puzzle {

YUB_IEntry* assureObject(YUB_IX* value) noexcept {
  YUB_X* v = target(value);
  objmodel::sendUtil_assureObject(v);
  return v->getObject();
}

}  // namespace puzzle
