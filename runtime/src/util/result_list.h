// Building the lists and records that the listing services give (processes, modules,
// threads, sessions, addresses): containers made through "Util::assureObject" and filled
// with the container methods "add" and "set", so they are the script's own containers.
#pragma once
#include <cstdint>
#include <string>

#include "util/handler.h"

namespace util {

class ObjectBuilder {
public:
  // A fresh value made a container by "Util::assureObject"; ok() is false when that
  // service is missing or gave no object.
  ObjectBuilder() noexcept {
    ok_ = callService("Util::assureObject", nullptr, {&value_}) == 1 && value_.isObject() &&
          value_.getObject() != nullptr;
  }

  bool ok() const noexcept { return ok_; }
  YUB_X& value() noexcept { return value_; }

  // Appends a copy of the item as a nameless element.
  void add(YUB_X& item) noexcept {
    if (ok_) objmodel::sendCall(value_.getObject(), "add", nullptr, {&item});
  }
  void add(ObjectBuilder& item) noexcept {
    if (item.ok()) add(item.value());
  }

  // Sets the member of that name (appended when new).
  void set(const char* name, YUB_X value) noexcept {
    if (!ok_) return;
    YUB_X key(name);
    objmodel::sendCall(value_.getObject(), "set", nullptr, {&key, &value});
  }
  void setInt(const char* name, int32_t v) noexcept { set(name, YUB_X(v)); }
  void setText(const char* name, const std::string& v) noexcept { set(name, YUB_X(v)); }

  // Sets the container as the call's object result: the answer the listing services give
  // (0 when the container could not be made).
  uint8_t answer(YUB_CallRecord* r) noexcept {
    if (!ok_) return 0;
    return r->result ? r->result->assign(&value_) : 1;
  }

private:
  YUB_X value_;
  bool ok_ = false;
};

}  // namespace util
