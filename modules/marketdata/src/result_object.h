// Filling a call's result with an object of named fields, as the analysers' getters do:
// the value is made an object through "Util::assureObject", emptied with "clear", then
// given its fields with "set" or its elements with "add", in the order of the calls.
#pragma once
#include <cstdint>

#include "objmodel/proxies.h"
#include "objmodel/value.h"

namespace marketdata {

class ResultObject {
public:
  // Makes value an object and clears it; ok() is false when the value holds no object
  // afterwards (no runtime, or the runtime refused).
  explicit ResultObject(YUB_X& value) noexcept;

  bool ok() const noexcept { return object_.hasTarget(); }

  void setInt(const char* key, int32_t value) const noexcept;
  void setReal(const char* key, double value) const noexcept;
  void add(YUB_X& element) const noexcept;

private:
  Wrapper_YUB_IContainer object_;
};

}  // namespace marketdata
