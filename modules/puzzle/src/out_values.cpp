// Making out values hold objects.
#include "out_values.h"

#include <new>

#include "objmodel/container.h"
#include "objmodel/named_call.h"
#include "objmodel/stubs.h"

namespace puzzle {

YUB_IEntry* assureObject(YUB_IX* value) noexcept {
  YUB_X* v = target(value);
  objmodel::sendUtil_assureObject(v);
  return v->getObject();
}

YUB_Container* newContainer(YUB_X& out) noexcept {
  if (objmodel::runtimeEntry() == nullptr) return nullptr;
  return holdNewContainer(new (std::nothrow) YUB_Container(), out);
}

YUB_Container* holdNewContainer(YUB_Container* made, YUB_X& out) noexcept {
  if (made == nullptr) return nullptr;
  if (objmodel::runtimeEntry() == nullptr) {
    made->destroy();
    return nullptr;
  }
  // Held first, then listed: the value then holds the one count the list starts with.
  YUB_X held;
  held.setObject(made);
  if (objmodel::sendRuntime_putObjIntoLC(&held) != 1) {
    held.clear();  // never listed: nothing counted it
    made->destroy();
    return nullptr;
  }
  out = std::move(held);
  return made;
}

}  // namespace puzzle
