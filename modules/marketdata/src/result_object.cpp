// Result objects of the analysers' getters.
#include "result_object.h"

#include "objmodel/stubs.h"

namespace marketdata {

namespace {

// When assureObject leaves no object, a wrapper without a target is returned, so ok() is false.
// Otherwise the object is cleared so fields from an earlier result do not remain.
Wrapper_YUB_IContainer assured(YUB_X& value) noexcept {
  objmodel::sendUtil_assureObject(&value);
  Wrapper_YUB_IContainer object(value);
  if (!object.isObject()) return Wrapper_YUB_IContainer(static_cast<YUB_IEntry*>(nullptr));
  object.clear();
  return object;
}

}  // namespace

ResultObject::ResultObject(YUB_X& value) noexcept : object_(assured(value)) {}

void ResultObject::setInt(const char* key, int32_t value) const noexcept {
  YUB_X name(key), number(value);
  object_.set(&name, &number);
}

void ResultObject::setReal(const char* key, double value) const noexcept {
  YUB_X name(key), number(value);
  object_.set(&name, &number);
}

void ResultObject::add(YUB_X& element) const noexcept { object_.add(&element); }

}  // namespace marketdata
