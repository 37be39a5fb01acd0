// Making and registering script objects.
#include "script_objects.h"

#include <new>

#include "objmodel/named_call.h"
#include "objmodel/stubs.h"

namespace datastore {

void handOut(YUB_IEntry* object, YUB_X& out) noexcept {
  out.setObject(object);
  // The object is set into out first, because registration is given the value out rather than the
  // bare object.
  if (objmodel::runtimeEntry() != nullptr) objmodel::sendRuntime_putObjIntoLC(&out);
}

YUB_Container* newContainer(YUB_X& out) noexcept {
  // Nothrow new gives null on failure instead of throwing, which this noexcept function must not
  // let escape.
  auto* made = new (std::nothrow) YUB_Container();
  if (made != nullptr) handOut(made, out);
  return made;
}

}  // namespace datastore
